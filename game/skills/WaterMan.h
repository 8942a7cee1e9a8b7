#pragma once
// A flood: the water object rises over the arena for `time` seconds, then sinks and hides
// itself. Its Water volume lifts the enemies in it; in versus the flood lifts the user's opponents.
#include "game/skills/SkillController.h"
#include "platform/scene/Coroutine.h"

#include <vector>

class HitControllerUnit;

class WaterMan : public Skill {
  public:
    float time = 5.f;
    engine::Ref<engine::Transform> water;
    float speed = 2.f; // fraction of the way per second
    bool _enabled = false;

    void StartSkill(Callback callback) override;
    void update() override;

    static inline const engine::Vec3 kRaised{0, 3, 0};
    static inline const engine::Vec3 kSunk{0, -200, 0};

  private:
    static engine::Task<> run(engine::Ref<WaterMan> self, std::vector<engine::Ref<HitControllerUnit>> afloat,
                              float d);
};
