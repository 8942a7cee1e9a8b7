#pragma once
// The demo player of --autoplay: plays the level sequence through the same controls a player uses
// (the stick, the punch and run buttons, the skill button and the screens' buttons). Between
// levels it buys the cheaper of the two upgrades while the money lasts and takes the punch boost.
// In the fight it goes for the nearest awake opponent (or, with none awake, the nearest sleeper,
// from in front), stands on the side that drives the opponent towards its nearest edge, keeps away
// from its own edge and uses the skill when it is charged. Thirty game-seconds without progress
// make it change its approach; after 120 the attempt is logged as stalled and counted as lost.
#include "game/scenes/FightUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <map>
#include <string>
#include <vector>

class Redirector;
class MenuUI;

namespace engine {
class DownwardRays;
}

namespace scenes {

class AutoplayBot : public engine::Component {
  public:
    FightScreens screens;

    static inline engine::PerEngine<int> won{0}, lost{0};
    // "autoplay: N won, M lost"
    static std::string summary();

    // Seconds without progress before the bot tries another approach, and before it gives up.
    static constexpr float kChangeApproachAfter = 30.f;
    static constexpr float kStallAfter = 120.f;
    // Seconds an opponent may stay down before the bot shoves it instead of waiting.
    static constexpr float kShoveAfter = 6.f;

    void update() override;
    void onDestroy() override;

  private:
    // Where the safe floor ends around a point: the distance and direction of the nearest edge.
    struct Edge {
        float distance = 1e9f;
        engine::Vec3 direction{0, 0, 1};
    };
    bool shop(MenuUI& menu); // true while it is busy in the menu this frame
    Redirector* chooseTarget();
    void fight();
    void useSkillWhenCharged();
    void watchProgress();
    void endStall();
    void release();
    void collectHazards();
    // No hazard at p and floor under it (the floor's rays gathered around p).
    bool safeFloorAt(engine::Vec3 p, const engine::DownwardRays& floor) const;
    Edge nearestEdge(engine::Vec3 p) const;

    int punchPhase_ = 0;
    bool tapDown_ = false; // the pointer held on the last frame, to tap through waits
    int playedLevel_ = 0;
    bool counted_ = false;
    bool boostAsked_ = false;
    // Progress: what the bot last saw change, and when.
    std::string lastState_;
    float lastProgress_ = 0;
    float lastApproachChange_ = 0;
    int approach_ = 0; // 0 drive to the edge, 1 straight at the target, 2 the second-nearest target
    bool stalled_ = false;
    // Death zones and water of the level, as boxes (centre, half size) to keep out of.
    std::vector<std::pair<engine::Vec3, engine::Vec3>> hazards_;
    bool hazardsKnown_ = false;
    int edgeTimer_ = 0;
    Edge myEdge_, theirEdge_;
    Redirector* edgeOf_ = nullptr;
    std::map<Redirector*, float> downSince_; // opponents down, since when (game-seconds)
};

} // namespace scenes
