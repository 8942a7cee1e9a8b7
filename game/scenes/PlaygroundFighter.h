#pragma once
// A fighter of the playground, on the game's fighter template (animated active ragdoll): the
// player walks with the joystick and punches with "Fire1"; the sparring partner walks up and
// jabs now and then. A struck fighter's ragdoll takes the blow and the fighter reels; the second
// blow in a row knocks it down as a limp ragdoll, and it gets up a moment later (off the edge
// it falls and comes back in the middle).
#include "game/combat/FighterTemplate.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {
class AudioSource;
class Joystick;
class ParticleSystem;
class TrailRenderer;
} // namespace engine

class PlaygroundFighter : public engine::Component {
  public:
    bool isPlayer = false;
    // The player walks up to the opponent and punches by itself (--autoplay, screenshots).
    bool autopilot = false;
    float arenaRadius = 3.4f;
    float reelSpeed = 2.5f; // m/s given to the struck bone by a blow
    float knockSpeed = 5.f; // m/s given to the struck bone by the knock-down blow
    engine::Ref<PlaygroundFighter> opponent;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::ParticleSystem> hitSparks;
    engine::Ref<engine::AudioSource> hitSound;

    // A fighter standing at `position`, turned `yawDegrees` about the vertical.
    static PlaygroundFighter& create(const char* name, engine::Vec3 position, float yawDegrees,
                                     engine::Color color);

    const FighterParts& parts() const { return parts_; }
    bool isDown() const { return downTime_ > 0; }
    int hitsTaken() const { return hits_; }
    // Struck by a fist or foot at `point`, pushed along `direction`.
    void takeHit(engine::GameObject& bone, engine::Vec3 direction, engine::Vec3 point);

    void update() override;
    void fixedUpdate() override;

  private:
    void steer(float dt);
    void startAttack();
    void knockDown(engine::GameObject& bone, engine::Vec3 push);
    void standUp();
    static engine::Vec3 projectOut(engine::Vec3 move, engine::Vec3 outward);
    bool attacking() const;

    FighterParts parts_;
    std::vector<engine::Ref<engine::TrailRenderer>> trails_;
    bool attackLanded_ = false;
    float attackCooldown_ = 0;
    float downTime_ = 0; // seconds lying down so far (0: standing)
    float reelUntil_ = 0;
    int hits_ = 0, hitsInARow_ = 0;
    float sinceLastHit_ = 0;
};
