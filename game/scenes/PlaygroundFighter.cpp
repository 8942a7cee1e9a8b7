#include "game/scenes/PlaygroundFighter.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StickFigureRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kPunchSeconds = 0.34f;
constexpr float kPunchHitFrom = 0.08f, kPunchHitTo = 0.2f; // when the fist can land
constexpr float kDownSeconds = 2.4f;                       // lying down, getting up included
constexpr float kGetUpSeconds = 0.6f;
constexpr float kFallSpeed = 320.f; // degrees per second

// 0 -> 1 -> 0 over a punch: a fast jab out and a slower return.
float punchExtension(float t) {
    float u = t / kPunchSeconds;
    if (u < 0.3f) return std::sin(u / 0.3f * math::kPi * 0.5f);
    return std::cos((u - 0.3f) / 0.7f * math::kPi * 0.5f);
}

Vec3 flat(Vec3 v) { return {v.x, 0.f, v.z}; }

} // namespace

PlaygroundFighter& PlaygroundFighter::create(const char* name, Vec3 position, float yawDegrees, Color color) {
    World& world = World::current();
    world.beginAwakeBatch();
    GameObject& root = GameObject::create(name);
    root.transform().setPosition(position);
    root.transform().setRotation(math::euler(0, yawDegrees, 0));
    GameObject& figure = GameObject::create("Figure", &root.transform());
    auto& fighter = root.addComponent<PlaygroundFighter>();
    fighter.figure_ = &figure.transform();
    static const char* names[JointCount] = {"Hips", "Chest", "Neck", "Head", "RightShoulder", "RightElbow",
                                            "RightHand", "LeftShoulder", "LeftElbow", "LeftHand", "RightHip",
                                            "RightKnee", "RightFoot", "LeftHip", "LeftKnee", "LeftFoot"};
    for (int j = 0; j < JointCount; ++j)
        fighter.joints_[static_cast<std::size_t>(j)] = &GameObject::create(names[j], &figure.transform()).transform();

    auto& fig = figure.addComponent<StickFigureRenderer>();
    auto joint = [&](Joint j) { return fighter.joints_[static_cast<std::size_t>(j)]; };
    auto limb = [&](Joint a, Joint b, float r) { fig.limbs.push_back({joint(a), joint(b), r}); };
    limb(Hips, Chest, 0.12f);
    limb(Chest, Neck, 0.08f);
    limb(RightShoulder, LeftShoulder, 0.09f);
    limb(RightHip, LeftHip, 0.11f);
    for (int side = 0; side < 2; ++side) {
        const int arm = side ? LeftShoulder : RightShoulder, leg = side ? LeftHip : RightHip;
        limb(Joint(arm), Joint(arm + 1), 0.075f);
        limb(Joint(arm + 1), Joint(arm + 2), 0.07f);
        limb(Joint(arm + 2), Joint(arm + 2), 0.105f); // the fist
        limb(Joint(leg), Joint(leg + 1), 0.095f);
        limb(Joint(leg + 1), Joint(leg + 2), 0.085f);
        limb(Joint(leg + 2), Joint(leg + 2), 0.1f); // the foot
    }
    fig.head = joint(Head);
    fig.headRadius = 0.2f;
    fig.bodyColor = color;
    fig.outlineColor = Color{0.06f, 0.05f, 0.09f, 1};
    fig.outlineWidth = 0.03f;
    fighter.renderer_ = &fig;
    fighter.pose();
    world.endAwakeBatch();
    return fighter;
}

Vec3 PlaygroundFighter::chestPosition() const { return joints_[Chest]->position(); }

Vec3 PlaygroundFighter::fistPosition() const { return joints_[punchLeft_ ? LeftHand : RightHand]->position(); }

void PlaygroundFighter::takeHit(Vec3 direction, Vec3 point) {
    ++hits_;
    direction = math::normalizedOrZero(flat(direction));
    if (direction == Vec3(0.f)) direction = -transform().forward();
    // Face the blow so the fall goes backwards, away from the puncher.
    transform().setRotation(math::lookRotation(-direction));
    knockVelocity_ = direction * 3.6f;
    reelTime_ = 0.35f;
    downTimer_ = kDownSeconds;
    punchTime_ = -1;
    if (ParticleSystem* sparks = hitSparks.get()) {
        sparks->transform().setPosition(point);
        sparks->emit(28);
    }
    if (AudioSource* sound = hitSound.get()) {
        sound->setPitch(0.9f + 0.05f * float(hits_ % 5));
        sound->play();
    }
}

void PlaygroundFighter::update() {
    const float dt = Time::deltaTime();
    if (isDown())
        recover(dt);
    else
        steer(dt);
    punch(dt);
    pose();
}

void PlaygroundFighter::steer(float dt) {
    Vec3 move{0.f};
    bool running = false;
    const PlaygroundFighter* other = opponent.get();
    if (isPlayer && autopilot) {
        if (other && !other->isDown()) {
            Vec3 to = flat(other->transform().position() - transform().position());
            float distance = glm::length(to);
            if (distance > 0.95f) move = to / distance;
            if (distance < 1.1f && punchTime_ < 0) {
                punchTime_ = 0;
                punchLeft_ = !punchLeft_;
                punchLanded_ = false;
            }
        }
    } else if (isPlayer) {
        Vec2 stick = joystick ? joystick->direction() : Input::moveAxis();
        move = {stick.x, 0.f, stick.y}; // the camera looks along +Z, so the stick maps straight on
        running = Input::getButton("Fire3");
        if (Input::getButtonDown("Fire1") && punchTime_ < 0) {
            punchTime_ = 0;
            punchLeft_ = !punchLeft_;
            punchLanded_ = false;
        }
    } else if (other && !other->isDown()) {
        // The sparring partner walks up to the player and jabs now and then.
        Vec3 to = flat(other->transform().position() - transform().position());
        float distance = glm::length(to);
        if (distance > 1.2f) move = to / distance * 0.45f;
        if (distance < 1.25f && punchTime_ < 0 && std::fmod(float(Time::time()) + float(hits_), 2.2f) < dt) {
            punchTime_ = 0;
            punchLeft_ = !punchLeft_;
            punchLanded_ = false;
        }
    }
    float amount = std::min(glm::length(move), 1.f);
    Transform& t = transform();
    if (amount > 0.05f) {
        Vec3 dir = move / glm::length(move);
        Vec3 next = t.position() + dir * amount * (running ? runSpeed : walkSpeed) * dt;
        if (isPlayer && glm::length(flat(next)) > arenaRadius) next = glm::normalize(flat(next)) * arenaRadius;
        t.setPosition(next);
        t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(dir), 540.f * dt));
    } else if (other && glm::distance(other->transform().position(), t.position()) < 2.5f) {
        Vec3 to = math::normalizedOrZero(flat(other->transform().position() - t.position()));
        if (to != Vec3(0.f)) t.setRotation(math::rotateTowards(t.rotation(), math::lookRotation(to), 360.f * dt));
    }
    walkAmount_ = math::moveTowards(walkAmount_, amount * (running ? 1.4f : 1.f), 6.f * dt);
    walkPhase_ += dt * (running ? 13.f : 9.f) * std::max(walkAmount_, 0.2f);
    fallAngle_ = math::moveTowards(fallAngle_, 0.f, kFallSpeed * dt);
}

void PlaygroundFighter::punch(float dt) {
    if (punchTime_ < 0) return;
    punchTime_ += dt;
    PlaygroundFighter* other = opponent.get();
    if (!punchLanded_ && other && !other->isDown() && punchTime_ >= kPunchHitFrom && punchTime_ <= kPunchHitTo) {
        Vec3 fist = fistPosition();
        if (glm::distance(fist, other->chestPosition()) < reach ||
            glm::distance(fist, other->joints_[Head]->position()) < reach * 0.7f) {
            punchLanded_ = true;
            other->takeHit(other->transform().position() - transform().position(), fist);
        }
    }
    if (punchTime_ >= kPunchSeconds) punchTime_ = -1;
}

void PlaygroundFighter::recover(float dt) {
    Transform& t = transform();
    if (reelTime_ > 0) {
        reelTime_ -= dt;
        t.setPosition(t.position() + knockVelocity_ * dt);
        knockVelocity_ *= std::max(0.f, 1.f - 4.f * dt);
    }
    downTimer_ = std::max(0.f, downTimer_ - dt);
    // Off the edge of the platform the body drops and comes back in the middle.
    Vec3 p = t.position();
    if (glm::length(flat(p)) > arenaRadius + 0.4f || p.y < -0.01f) {
        t.setPosition(p + Vec3(0, -9.f * dt, 0));
        downTimer_ = std::max(downTimer_, kGetUpSeconds + 0.1f);
        if (p.y < -8.f) {
            t.setPosition({0.f, 0.f, 1.f});
            fallAngle_ = 0;
            downTimer_ = 0;
            return;
        }
    }
    const float target = downTimer_ > kGetUpSeconds ? 90.f : 0.f;
    fallAngle_ = math::moveTowards(fallAngle_, target, (target > 0 ? kFallSpeed : 90.f / kGetUpSeconds) * dt);
    walkAmount_ = math::moveTowards(walkAmount_, 0.f, 6.f * dt);
}

void PlaygroundFighter::pose() {
    auto set = [&](Joint j, Vec3 p) { joints_[static_cast<std::size_t>(j)]->setLocalPosition(p); };
    const float swing = std::sin(walkPhase_) * walkAmount_;
    const float bob = -0.04f * std::abs(std::sin(walkPhase_)) * walkAmount_;
    const float ext = punchTime_ >= 0 ? punchExtension(punchTime_) : 0.f;
    const float down = fallAngle_ / 90.f;

    const Vec3 hips{0, 0.95f + bob, 0};
    const Vec3 chest = hips + Vec3(0, 0.42f, 0.04f + 0.08f * walkAmount_ + 0.06f * ext);
    set(Hips, hips);
    set(Chest, chest);
    set(Neck, chest + Vec3(0, 0.12f, 0.01f));
    set(Head, chest + Vec3(0, 0.32f, 0.02f));

    for (int side = 0; side < 2; ++side) {
        const float s = side ? -1.f : 1.f; // right is +X
        const bool punching = ext > 0 && (side == 1) == punchLeft_;
        const Joint shoulder = side ? LeftShoulder : RightShoulder;
        const Vec3 sh = chest + Vec3(0.2f * s, 0.02f, 0);
        // Guard: fists up in front of the chin, swinging a little with the walk; arms thrown wide
        // while lying down.
        Vec3 elbow = sh + Vec3(0.08f * s, -0.24f, 0.06f - 0.08f * swing * s);
        Vec3 hand = elbow + Vec3(-0.06f * s, 0.2f, 0.2f - 0.05f * swing * s);
        if (punching) {
            const Vec3 outHand = sh + Vec3(-0.1f * s, 0.04f, 0.68f);
            const Vec3 outElbow = sh + Vec3(0.02f * s, -0.02f, 0.36f);
            hand = glm::mix(hand, outHand, ext);
            elbow = glm::mix(elbow, outElbow, ext);
        }
        elbow = glm::mix(elbow, sh + Vec3(0.3f * s, 0.05f, 0), down);
        hand = glm::mix(hand, sh + Vec3(0.56f * s, 0.12f, 0.04f), down);
        set(shoulder, sh);
        set(Joint(shoulder + 1), elbow);
        set(Joint(shoulder + 2), hand);

        const Joint hip = side ? LeftHip : RightHip;
        const float legSwing = swing * s * 0.55f;
        const Vec3 hj = hips + Vec3(0.12f * s, -0.05f, 0);
        const float lift = std::max(0.f, std::cos(walkPhase_) * s) * walkAmount_ * 0.25f;
        Vec3 knee = hj + Vec3(0.02f * s, -0.43f * std::cos(legSwing) + lift * 0.5f, 0.43f * std::sin(legSwing) + lift * 0.4f);
        Vec3 foot = knee + Vec3(0.01f * s, -0.43f * std::cos(legSwing * 0.6f) + lift, 0.43f * std::sin(legSwing * 0.6f) - lift * 0.3f);
        knee = glm::mix(knee, hj + Vec3(0.14f * s, -0.4f, 0.12f), down);
        foot = glm::mix(foot, hj + Vec3(0.2f * s, -0.82f, 0.02f), down);
        set(hip, hj);
        set(Joint(hip + 1), knee);
        set(Joint(hip + 2), foot);
    }
    // Falling backwards about the feet; the lifted pivot keeps the lying body on the floor.
    figure_->setLocalRotation(math::angleAxis(-fallAngle_, math::kRight));
    figure_->setLocalPosition({0, 0.13f * std::sin(glm::radians(fallAngle_)), 0});

    if (renderer_) renderer_->setExpression(isDown() ? 3 : (punchTime_ >= 0 ? 2 : 0));
}
