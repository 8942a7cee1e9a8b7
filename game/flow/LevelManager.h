#pragma once
// The conductor of one attempt at a level: starts the current level, watches the player's fall,
// offers a revive for five seconds, runs the win sequence and hands over to the reward screen.
// One per game scene (static Main); the static fields outlive scene reloads.
#include "game/combat/FightReferee.h"
#include "game/state/Economy.h"
#include "game/state/GameTypes.h"
#include "game/state/Session.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Prefab.h"

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
class Level;

// The referee of the game scene's fight (FightReferee): the fighters report falls to it.
class LevelManager : public engine::Component, public FightReferee {
  public:
    // --- shared state that outlives the game scene ---
    static inline engine::PerEngine<engine::Ref<LevelManager>> Main;
    static inline engine::PerEngine<std::int32_t> lvlCounter{0};
    static inline engine::PerEngine<GameState>& gameState = Session::gameState;
    static inline engine::PerEngine<bool> showProgress{false};
    static inline engine::EngineAlias<std::int32_t> punchIgnoreCount{
        []() -> std::int32_t& { return Economy::main().punchIgnoreCount; }};
    static inline engine::PerEngine<bool> isRestarted{false};
    static inline engine::EngineAlias<bool> powerUpRestart{
        []() -> bool& { return Economy::main().powerUpRestart; }};

    // --- what the flow tells the screens above it ---
    // The skill button's switch (the skill button subscribes; true shows it).
    static inline engine::EngineEvent<bool> skillButtonSwitch;
    // A rewarded advertisement is wanted for this purpose (the menu shows it and grants the reward).
    static inline engine::EngineEvent<RewardWait> rewardRequested;
    // A level was picked from the debug level list (the menu shows pending skin progress).
    static inline engine::EngineEvent<> levelSelected;
    // A level was won (the menu steps the skins' unlock progress).
    static inline engine::EngineEvent<> levelWon;

    // --- set by the scene builder ---
    std::vector<engine::Ref<Level>> levels;
    engine::Ref<engine::GameObject> midPlatform, largePlatform;
    engine::Ref<engine::GameObject> startUI;
    engine::Ref<engine::GameObject> rateUs;
    engine::Prefab moneyPart;
    engine::Ref<engine::GameObject> selector; // debug level list; hidden unless enabled
    bool selectorEnabled = false;
    engine::Ref<engine::ParticleSystem> salut;
    engine::Ref<engine::GameObject> receiveWindow;
    engine::Ref<engine::Image> fillReceive;

    // --- run-time state ---
    bool _blockState = false;
    float timer = 0;
    std::int32_t levelMoneys = 0;
    bool wasCompleted = false;
    bool winning = false;         // the win sequence has begun: a fall no longer loses the level
    std::int32_t playedLevel = 0; // index of the level this attempt plays (lvlCounter moves on at a win)
    // The player fell off at least once in this attempt (a revived win is not flawless).
    bool fellThisLevel_ = false;

    // levels[lvlCounter], or nullptr when the list does not hold that index.
    Level* CurrentLevel() const;

    void StartButton();
    void CreateLevel();
    void CreateLevel(int id);
    void SelectLevel(int level);
    void KillPlayer() override;
    void FinishLevel();
    void RestartWithPowerUp();
    void NextFinish();
    void NextButton();
    void RestartButton();
    void SwitchPlatform(bool large);
    void DisablePlatform();
    void DeleteSave();

    void onAdded() override; // publishes Main
    // --- the referee's view of the current level ---
    bool HasLevel() const override { return CurrentLevel() != nullptr; }
    LevelType CurrentLevelType() const override;
    std::int32_t PlayerCommandId() const override;
    void KillEnemy(Redirector* red) override;
    Redirector* GetTarget(Redirector* red) override;
    void InitEnemies() override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static constexpr float kFallHeight = -2.f;
    static constexpr float kReviveSeconds = 5.f;

  private:
    void TakeReviveChance();
    void RestartLevel();
    void PunchCalc();
    void Analytics_LevelStart();
    // Reports the end of the level of index `levelIndex` (from 0).
    static void Analytics_LevelEnd(const char* a_result, int levelIndex);
    engine::Task<> winSequence();
    void reloadGameScene();
    void setReviveFill(float fill);
    bool rateUsDue() const;
};
