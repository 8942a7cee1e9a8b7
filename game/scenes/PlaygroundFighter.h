#pragma once
// A fighter of the playground: a stick figure posed in code (idle guard, walk cycle, punches),
// steered by the joystick when it is the player. A struck fighter reels back, topples over,
// lies still for a moment and gets up again.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <array>

namespace engine {
class AudioSource;
class Joystick;
class ParticleSystem;
class StickFigureRenderer;
} // namespace engine

class PlaygroundFighter : public engine::Component {
public:
    bool isPlayer = false;
    // The player walks up to the opponent and punches by itself (--autoplay, screenshots).
    bool autopilot = false;
    float walkSpeed = 1.8f;
    float runSpeed = 3.4f;
    float arenaRadius = 3.6f; // the player stays on the platform
    float reach = 0.65f;      // how far from the fist a body counts as struck
    engine::Ref<PlaygroundFighter> opponent;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::ParticleSystem> hitSparks;
    engine::Ref<engine::AudioSource> hitSound;

    // Builds the figure's joints and renderer under a new object at `position`.
    static PlaygroundFighter& create(const char* name, engine::Vec3 position, float yawDegrees, engine::Color color);

    // Struck from `direction` (horizontal) at `point`.
    void takeHit(engine::Vec3 direction, engine::Vec3 point);
    bool isDown() const { return downTimer_ > 0; }
    int hitsTaken() const { return hits_; }
    engine::Vec3 chestPosition() const;

    void update() override;

private:
    enum Joint {
        Hips, Chest, Neck, Head,
        RightShoulder, RightElbow, RightHand, LeftShoulder, LeftElbow, LeftHand,
        RightHip, RightKnee, RightFoot, LeftHip, LeftKnee, LeftFoot,
        JointCount
    };
    void steer(float dt);
    void punch(float dt);
    void recover(float dt);
    void pose();
    engine::Vec3 fistPosition() const;

    engine::Ref<engine::Transform> figure_; // the posed part; tilts when the fighter falls
    std::array<engine::Ref<engine::Transform>, JointCount> joints_;
    engine::Ref<engine::StickFigureRenderer> renderer_;
    float walkPhase_ = 0, walkAmount_ = 0;
    float punchTime_ = -1; // seconds into the current punch, or -1
    bool punchLeft_ = false, punchLanded_ = false;
    float reelTime_ = 0;   // seconds of the current reel left
    engine::Vec3 knockVelocity_{0.f};
    float downTimer_ = 0;  // seconds left lying down (and getting up)
    float fallAngle_ = 0;  // degrees the figure has tipped over
    int hits_ = 0;
};
