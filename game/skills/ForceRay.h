#pragma once
// A ray volume (the cyborg's laser): enemies that enter are knocked out, and every body inside is
// pushed away from the ray's origin, harder the further out it is. The ray's own fighter is
// neither knocked out nor pushed (in versus: nor are its team mates; every other fighter is).
#include "game/skills/SkillUser.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {
class Rigidbody;
}

namespace Scripts::Skills::other {

class ForceRay : public engine::Component {
  public:
    static constexpr float kPush = 90.f;
    std::vector<engine::Ref<engine::Rigidbody>> bodies; // once per entering collider
    SkillActor owner;                                   // whose laser it is

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onDisable() override { bodies.clear(); }
    void fixedUpdate() override;

  private:
    bool isOwnFighter(engine::Collider& other) const;
};

} // namespace Scripts::Skills::other
