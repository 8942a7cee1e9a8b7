#pragma once
// The conductor of one attempt at a level: starts the current level, watches the player's fall,
// offers a revive for five seconds, runs the win sequence and hands over to the reward screen.
// One per game scene (static Main); the static fields outlive scene reloads.
#include "game/flow/GameTypes.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Prefab.h"

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
class Level;

class LevelManager : public engine::Component {
  public:
    // --- shared state that outlives the game scene ---
    static inline engine::Ref<LevelManager> Main;
    static inline std::int32_t lvlCounter = 0;
    static inline GameState gameState = GameState::Menu;
    static inline bool showProgress = false;
    static inline std::int32_t punchIgnoreCount = 0;
    static inline bool isRestarted = false;
    static inline bool powerUpRestart = false;
    // The skill button's switch (the skill button subscribes; true shows it).
    static inline engine::Event<bool> skillButtonSwitch;

    // --- set by the scene builder ---
    std::vector<engine::Ref<Level>> levels;
    engine::Ref<engine::GameObject> midPlatform, largePlatform;
    engine::Ref<engine::Collider> midBody, largeBody;
    int floorMask = 0;
    engine::Ref<engine::GameObject> startUI;
    engine::Ref<engine::GameObject> rateUs;
    engine::Prefab moneyPart;
    engine::Ref<engine::GameObject> selector; // debug level list; hidden unless enabled
    bool selectorEnabled = false;
    engine::Ref<engine::ParticleSystem> salut;
    engine::Ref<engine::GameObject> reciveWindow;
    engine::Ref<engine::Image> fillRecive;

    // --- run-time state ---
    bool isLost = false;
    bool _blockState = false;
    float timer = 0;
    std::int32_t levelMoneys = 0;
    bool wasCompleted = false;

    int FloorMask() const { return floorMask; }
    // levels[lvlCounter], or nullptr when the list does not hold that index.
    Level* CurrentLevel() const;

    void StartButton();
    void CreateLevel();
    void CreateLevel(int id);
    void Slector(int loovel);
    void KillPlayer();
    void FinishLevel();
    void RestartWithPowerUp();
    void NextFinish();
    void NextButton();
    void RestartButton();
    void SwitchPlatform(bool large);
    void DisablePlatform();
    void DeleteSave();

    void onAdded() override; // publishes Main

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
    void Analytics_LevelEnd(const char* a_result, int levelIndex);
    engine::Task<> winSequence();
    void reloadGameScene();
    void setReviveFill(float fill);
    bool rateUsDue() const;
};
