#pragma once
// A bot in a versus seat: it plays through the seat's controls, as a player on a device does. It
// goes for the nearest opponent still in the round, stands on the side away from the arena's
// middle so that its punches drive the opponent towards the edge and keeps off its own edge. The
// easier bots see later and aim worse: they change their mind less often, their heading wanders
// off by a few degrees and they punch less often. It presses its skill button once the skill is
// charged and an opponent is near (the easy bot only notices at its slower looks).
#include "game/versus/VersusSession.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class FighterController;
class Redirector;

class VersusBot : public engine::Component {
  public:
    // --- set by the scene builder ---
    int seat = 0;
    BotLevel level = BotLevel::Normal;
    engine::Ref<FighterController> fighter;
    int floorMask = 0;
    engine::Vec3 arenaCentre{0};

    // How a bot of a level plays.
    struct Reflexes {
        float reaction = 0.2f; // seconds between two looks at the fight
        float aimError = 10.f; // degrees its heading may be off, either way
        int punchGap = 10;     // frames between two punches (a punch is held for 4 frames)
        bool usesSkill = true;
    };
    static Reflexes reflexesOf(BotLevel level);
    // How near an opponent must be for the bot to use its skill (the wizard's blast reaches 4 m).
    static constexpr float kSkillReach = 3.5f;

    void update() override;

  private:
    Redirector* chooseTarget(engine::Vec3 me) const;
    bool floorAt(engine::Vec3 p) const;
    void decide();
    engine::Vec3 steerTowards(engine::Vec3 me, engine::Vec3 them, Redirector& target, bool& close) const;

    float thinkTimer_ = 0;
    engine::Vec2 move_{0.f};
    bool wantPunch_ = false, run_ = false, skill_ = false;
    int punchPhase_ = 0;
};
