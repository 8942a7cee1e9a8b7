#pragma once
// The demo player of --autoplay: plays the level sequence through the same controls a player
// uses (the stick, the punch button and the screens' buttons): walks to the nearest opponent,
// faces it from the arena's middle, punches, taps the charged skill button, and skips the reward screen.
// Counts the results.
#include "game/scenes/FightUI.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class Redirector;

namespace scenes {

class AutoplayBot : public engine::Component {
  public:
    FightScreens screens;

    static inline int won = 0, lost = 0;
    // "autoplay: N won, M lost"
    static std::string summary();

    void update() override;
    void onDestroy() override;

  private:
    Redirector* nearestOpponent() const;
    void fight();
    // Taps the skill button whenever it is charged and the worn skin's skill is unlocked.
    void useSkillWhenCharged();
    void release();
    static bool floorAt(engine::Vec3 p);
    int punchPhase_ = 0;
    bool tapDown_ = false; // the pointer held on the last frame, to tap through waits
    int playedLevel_ = 0;
    bool counted_ = false;
    float skipDelay_ = 0;
};

} // namespace scenes
