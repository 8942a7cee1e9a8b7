/*
 * Steers rigid bodies towards an animated pose by rewriting their velocities, which leaves the
 * final positions to the physics step. A state change keeps the current mix as the start and takes
 * the new settings as the goal; each drive() uses the mix, then advances the blend clock. Layers
 * are written only when a profile or state is set, so bones have to be added before that to
 * receive them.
 */
#include "platform/animation/RagdollBlender.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Angular velocity (rad/s) that turns `from` onto `to` within dt.
Vec3 turnRate(Quat from, Quat to, float dt) {
    // Since d * from = to, the axis comes out in the space both rotations are given in, not in the
    // bone's own.
    Quat d = glm::normalize(to * glm::inverse(from));
    if (d.w < 0.f) d = -d; // the short way round
    float s = std::sqrt(std::max(0.f, 1.f - d.w * d.w));
    // s is the sine of half the angle; near zero there is no usable axis and the division below
    // would blow up.
    if (s < 1e-6f) return Vec3(0);
    // A quarter turn has d.w = 0.707, so the angle is 1.571 rad; with dt = 0.02 that asks for 78.5
    // rad/s.
    float angle = 2.f * std::acos(std::clamp(d.w, -1.f, 1.f));
    return Vec3(d.x, d.y, d.z) / s * (angle / dt);
}
} // namespace

bool RagdollBlender::setProfile(std::string_view name) {
    AnimationLibrary::instance().ensureLoaded();
    auto p = AnimationLibrary::instance().ragdollProfile(name);
    if (!p) {
        log::warning("RagdollBlender: no ragdoll profile named \"" + std::string(name) + "\"");
        return false;
    }
    setProfile(std::move(p));
    return true;
}

void RagdollBlender::setProfile(std::shared_ptr<const RagdollProfile> profile) {
    profile_ = std::move(profile);
    if (!profile_) return;
    const RagdollStateSettings* s = profile_->find(profile_->initialState);
    from_ = to_ = *s;
    targetName_ = s->name;
    // A zero duration makes blendProgress() return 1, so the initial state holds at once.
    blendElapsed_ = blendDuration_ = 0.f;
    applyLayer(*s);
}

void RagdollBlender::addBone(Transform& physical, Transform& animated) {
    Bone b;
    b.physical = &physical;
    b.body = physical.gameObject().getComponent<Rigidbody>();
    b.animated = &animated;
    b.builtLayer = physical.gameObject().layer();
    bones_.push_back(b);
}

Transform* RagdollBlender::rootBoneTransform() const {
    return bones_.empty() ? nullptr : bones_.front().physical.get();
}
Rigidbody* RagdollBlender::rootBoneRb() const {
    return bones_.empty() ? nullptr : bones_.front().body.get();
}

void RagdollBlender::beginTransitionToState(std::string_view stateName) {
    const RagdollStateSettings* s = profile_ ? profile_->find(stateName) : nullptr;
    if (!s) {
        log::warning("RagdollBlender: no ragdoll state \"" + std::string(stateName) + "\" on " +
                     gameObject().name());
        return;
    }
    // Has to come before to_ and the clock are overwritten, because blended() reads both. Halfway
    // from a pin of 0.3 to 0, the new blend starts at 0.15.
    from_ = blended(); // a blend interrupted half-way starts from where it was
    to_ = *s;
    targetName_ = s->name;
    blendElapsed_ = 0.f;
    blendDuration_ = s->blendTime;
    applyLayer(*s);
}

RagdollStateSettings RagdollBlender::blended() const {
    float t = blendProgress();
    // Name, layer and blend time come from the goal state; just the two pins and the muscle are
    // mixed.
    RagdollStateSettings s = to_;
    s.positionPin = glm::mix(from_.positionPin, to_.positionPin, t);
    s.rotationPin = glm::mix(from_.rotationPin, to_.rotationPin, t);
    s.muscle = glm::mix(from_.muscle, to_.muscle, t);
    return s;
}

void RagdollBlender::applyLayer(const RagdollStateSettings& s) {
    // The layer switches at once instead of blending, and a negative one gives each bone its
    // builtLayer back.
    for (const Bone& b : bones_)
        if (Transform* t = b.physical.get()) t->gameObject().setLayer(s.layer >= 0 ? s.layer : b.builtLayer);
}

void RagdollBlender::pinContainer() {
    Transform* c = container_.get();
    if (!c) return;
    if (glm::dot(c->position(), c->position()) > 1e-12f ||
        math::angle(c->rotation(), math::identity()) > 1e-3f)
        c->setPositionAndRotation(Vec3(0), math::identity());
}

void RagdollBlender::snapToAnimation() {
    pinContainer();
    for (Bone& b : bones_) {
        Transform* a = b.animated.get();
        Rigidbody* rb = b.body.get();
        if (!a || !rb) continue;
        rb->setPosition(a->position());
        rb->setRotation(a->rotation());
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
        // Also resets the feed-forward: otherwise a 5 m jump with dt = 0.02 would be read by
        // drive() as a target speed of 250 m/s.
        b.lastTarget = a->position();
        b.hasLastTarget = true;
    }
}

bool RagdollBlender::targetJumped() const {
    // Further than a bone could be driven in one step: the body was put somewhere else.
    constexpr float kJump = 1.f;
    if (to_.muscle <= 0.f) return false; // a limp ragdoll stays where it fell
    // Compares the animated bone with its own last position, not with the body, so a body knocked
    // far from its target does not count as a jump.
    for (const Bone& b : bones_)
        if (b.hasLastTarget && b.animated && glm::length(b.animated->position() - b.lastTarget) > kJump)
            return true;
    return false;
}

void RagdollBlender::drive(float dt) {
    if (dt <= 0.f) return;
    pinContainer();
    if (targetJumped()) snapToAnimation();
    RagdollStateSettings s = blended();
    // A driven bone carries its own weight (the muscles hold it up); a limp one falls. Without this
    // the drive would settle a few centimetres below the pose.
    const Vec3 holdUp = -Physics::gravity() * dt * std::clamp(s.muscle / 0.2f, 0.f, 1.f);
    for (Bone& b : bones_) {
        Transform* a = b.animated.get();
        Rigidbody* rb = b.body.get();
        if (!a || !rb) continue;
        Vec3 target = a->position();
        // The target's own motion is fed forward, so a walking body keeps up without lagging.
        Vec3 targetVelocity = b.hasLastTarget ? (target - b.lastTarget) / dt : Vec3(0);
        // Recorded before the skip below, so limp and kinematic bones keep tracking and motion
        // from that time is not taken for one step's when the drive resumes.
        b.lastTarget = target;
        b.hasLastTarget = true;
        if (s.muscle <= 0.f || rb->isKinematic()) continue;
        Vec3 v = rb->velocity();
        Vec3 w = rb->angularVelocity();
        if (!math::isFinite(v) || !math::isFinite(w) || !math::isFinite(target)) continue;
        // With a pin of 0.3, an error of 0.1 m and dt = 0.02 the correction is 1.5 m/s, which
        // covers 0.03 m in the step.
        Vec3 wantV = targetVelocity + (target - rb->position()) * (s.positionPin / dt);
        Vec3 wantW = turnRate(rb->rotation(), a->rotation(), dt) * s.rotationPin;
        // holdUp grows with muscle up to 0.2: at 0.1 it offsets half of gravity's pull. Bodies
        // without gravity must not get it, or they would be pushed upwards.
        rb->setVelocity(glm::mix(v, wantV, s.muscle) + (rb->useGravity() ? holdUp : Vec3(0)));
        rb->setAngularVelocity(glm::mix(w, wantW, s.muscle));
    }
    // Advanced last, so the first step of a timed blend still uses its starting values.
    blendElapsed_ += dt;
}

void RagdollBlender::start() {
    if (!profile_) setProfile("Fighter");
    snapToAnimation();
}

void RagdollBlender::fixedUpdate() {
    drive(Time::fixedDeltaTime());
}

void RagdollBlender::onEnable() {
    // hook_ keeps a single handle, so a second subscription would lose the first one.
    if (hooked_) return;
    hook_ = World::current().hook(FramePhase::AfterAnimation).subscribe([this] {
        if (isActiveAndEnabled()) pinContainer();
    });
    hooked_ = true;
}

void RagdollBlender::onDisable() {
    if (!hooked_) return;
    World::current().hook(FramePhase::AfterAnimation).unsubscribe(hook_);
    hooked_ = false;
}

} // namespace engine
