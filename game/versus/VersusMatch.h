#pragma once
// The referee of a versus round: every fighter against every other (or team against team), a
// fighter knocked off the arena is out, the last side standing wins the round; the first to win
// `roundsToWin` rounds wins the match. Between rounds the score shows for a moment and the scene
// is built again for the next round; at the end the result stays up.
//
// Logs "versus: round R won by seat K" (or "versus: round R drawn") and the state hash at the end
// of every round, and "versus: match won by seat K" at the end of the match.
#include "game/combat/FightReferee.h"
#include "game/versus/VersusSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>

class Redirector;

class VersusMatch : public engine::Component, public FightReferee {
  public:
    static inline engine::PerEngine<engine::Ref<VersusMatch>> Main;

    enum class Phase { Ready, Fight, RoundOver, MatchOver };

    // A hip below this height is off the arena (as in the campaign).
    static constexpr float kFallHeight = -2.f;
    // Seconds the fighters stand before the round starts, and the score shows after it.
    static constexpr float kReadySeconds = 1.f;
    static constexpr float kScoreSeconds = 3.f;
    // A round still undecided after this long is drawn and played again.
    static constexpr float kRoundSeconds = 120.f;

    // --- set by the scene builder ---
    std::array<engine::Ref<Redirector>, VersusSetup::kSeats> fighters;
    // The scene that plays the next round.
    const char* sceneName = "versus";

    // --- read by the screens, the bots and the camera ---
    Phase phase() const { return phase_; }
    bool isIn(int seat) const;
    // The fighter of a seat that is still in the round, or nullptr.
    Redirector* fighterIn(int seat) const;
    // Seconds since the fight began (0 before).
    float fightTime() const { return fightTime_; }
    // Raised once when the round is decided, with the winning seat (-1: drawn).
    engine::Event<int> roundEnded;

    void onAdded() override;
    void onDestroy() override;
    void update() override;

    // --- FightReferee: falls are judged here by height, so hazards' calls need nothing ---
    void KillPlayer() override {}
    bool HasLevel() const override { return false; }
    LevelType CurrentLevelType() const override { return LevelType::EverythingToEverything; }
    std::int32_t PlayerCommandId() const override { return 0; }
    void KillEnemy(Redirector*) override {}
    // Whom an ally called in by a fighter's skill attacks: that fighter's nearest opponent.
    Redirector* GetTarget(Redirector* red) override;
    void InitEnemies() override {}

    // Builds the scene again for the next round (nothing once the match is won).
    void nextRound();
    // Puts the end of a round on screen with the score it left (after its replay): the score
    // between rounds, or the result when the match is won.
    void showRoundEnd(const VersusScore& score);

  private:
    void watchFalls();
    void endRound(int winner);
    void endMatch(int winner);
    void countMatchInStats(int winner);
    int sidesStanding(int& lastSeat) const;

    Phase phase_ = Phase::Ready;
    float phaseTime_ = 0;
    float fightTime_ = 0;
    std::array<bool, VersusSetup::kSeats> out_{};
};
