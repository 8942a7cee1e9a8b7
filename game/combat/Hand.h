#pragma once
// A limb sensor on a hand or foot: a contact with another character's ragdoll becomes a hit when
// the own character's swing may hit that character.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <array>
#include <vector>

class Redirector;
class HitControllerUnit;

class Hand : public engine::Component {
  public:
    bool leg = false;
    engine::Ref<Redirector> redirector;
    engine::Ref<HitControllerUnit> hitController;
    std::array<engine::Vec3, 2> velocities{engine::Vec3(0), engine::Vec3(0)}; // newest first
    engine::Vec3 oldPos{0};

    // Setting shifts the history by one; reading averages it.
    engine::Vec3 Velocity() const { return (velocities[0] + velocities[1]) * 0.5f; }
    void setVelocity(engine::Vec3 v) {
        velocities[1] = velocities[0];
        velocities[0] = v;
    }

    void onEnable() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    // A limb already touching a body when a strike begins lands on it as if the contact began then.
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;

    // Extra charge added per landed player hit: upgrade × 10 + 20.
    static float chargePerHit(float upgrade) { return upgrade * 10.f + 20.f; }

  private:
    // A body part this limb touches, and the strike that contact was last tried for.
    struct Touch {
        const engine::Collider* part;
        unsigned strike;
    };
    std::vector<Touch> touching_;
    HitControllerUnit* targetOf(const engine::Collision& collision) const;
    void tryHit(const engine::Collision& collision, HitControllerUnit& target);
};
