#pragma once
// One arrow of the arrow skill: flies at 20 units per second towards its target; the first thing
// it touches stops it. An enemy's ragdoll bone is knocked out and carries the arrow for 5 s;
// anything else keeps the arrow stuck where it is, harmless. A versus arrow passes through its
// user's side.
#include "game/skills/SkillUser.h"
#include "platform/scene/Component.h"

namespace engine {
class Collider;
class Rigidbody;
class TrailRenderer;
} // namespace engine

namespace Scripts::Skills::other {

class ArrowController : public engine::Component {
  public:
    static constexpr float kSpeed = 20.f;
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::TrailRenderer> line;
    bool isUsed = false;
    engine::Ref<engine::Transform> target;
    SkillActor owner; // whose skill shot it

    void Init(engine::Transform* targetIN) { target = targetIN; }
    void Die();

    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

  private:
    void stopHere();
};

} // namespace Scripts::Skills::other
