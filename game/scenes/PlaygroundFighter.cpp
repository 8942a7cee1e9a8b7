/*
 * Drives one sparring fighter between standing and lying down, with downTime_ as the switch. While
 * it stands, update calls steer, which turns the stick or the opponent's position into animator
 * parameters and may start an attack; fixedUpdate watches the limbs and hands a landed blow to the
 * other fighter's takeHit. The second quick blow there calls knockDown, and from then on update
 * only times the fall until it places the body and calls standUp.
 */
#include "game/scenes/PlaygroundFighter.h"

#include "platform/animation/Animator.h"
#include "platform/animation/RagdollBlender.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StickFigureRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kLieSeconds = 2.2f; // down before getting up
constexpr float kFallenY = -6.f;    // a body this low fell off the platform
constexpr float kStrikeDistance = 0.26f;
constexpr int kPunches[] = {0, 1, 2, 3, 5}; // jab, cross, hook, uppercut, double jab

Vec3 flat(Vec3 v) {
    return {v.x, 0.f, v.z};
}

} // namespace

PlaygroundFighter& PlaygroundFighter::create(const char* name, Vec3 position, float yawDegrees, Color color) {
    FighterOptions options;
    options.name = name;
    options.bodyColor = color;
    PlaygroundFighter* fighter = nullptr;
    // createFighter adds the component through this callback, which stores its address for the
    // lines below. parts_ is filled only after createFighter returns, so it is still empty while
    // the component is being added.
    options.addComponents = [&](FighterParts& p) { fighter = &p.body->addComponent<PlaygroundFighter>(); };
    FighterParts parts = createFighter(position, math::euler(0, yawDegrees, 0), options);
    parts.root->setName(name);
    fighter->parts_ = parts;
    // Streaks behind the fists while a blow is thrown.
    for (GameObject* fist : {parts.rightHand, parts.leftHand}) {
        auto& trail = fist->addComponent<TrailRenderer>();
        trail.time = 0.18f;
        trail.startWidth = 0.16f;
        trail.startColor = Color{1.f, 1.f, 1.f, 0.7f};
        trail.endColor = Color{color.r, color.g, color.b, 0.f};
        trail.emitting = false;
        fighter->trails_.push_back(&trail);
    }
    return *fighter;
}

// True only once the animator has entered a state tagged as an attack, so not yet at the moment
// the trigger is set.
bool PlaygroundFighter::attacking() const {
    return parts_.animator && parts_.animator->currentStateInfo().tag == "attack";
}

void PlaygroundFighter::update() {
    const float dt = Time::deltaTime();
    sinceLastHit_ += dt;
    attackCooldown_ = std::max(0.f, attackCooldown_ - dt);
    if (StickFigureRenderer* fig = parts_.figure) fig->setExpression(isDown() ? 3 : (attacking() ? 2 : 0));
    for (auto& trail : trails_)
        if (TrailRenderer* t = trail.get()) t->emitting = attacking() && !isDown();
    if (!isDown()) {
        steer(dt);
        return;
    }
    downTime_ += dt;
    const Vec3 hip = parts_.hip->position();
    // Off the platform there is no lying time: the body goes back near the middle at once. A hip
    // past arenaRadius but not yet this low matches neither case and goes on falling.
    if (hip.y < kFallenY) {
        parts_.bodyRb->setPosition({0.f, 0.f, 0.5f});
        standUp();
    } else if (downTime_ > kLieSeconds && glm::length(flat(hip)) < arenaRadius) {
        // The body must be under the hip before standUp makes it solid again, or the fighter would
        // get up away from where it lies.
        parts_.bodyRb->setPosition({hip.x, 0.f, hip.z});
        standUp();
    }
}

void PlaygroundFighter::steer(float dt) {
    Animator* animator = parts_.animator;
    PlaygroundFighter* other = opponent.get();
    Vec3 move{0.f};
    bool run = false, attack = false;
    const Vec3 here = parts_.bodyRb->position();
    const Vec3 toOther = other ? flat(other->parts_.bodyRb->position() - here) : Vec3(0.f);
    const float distance = glm::length(toOther);
    if (isPlayer && !autopilot) {
        Vec2 stick = joystick ? joystick->direction() : Input::moveAxis();
        move = {stick.x, 0.f, stick.y}; // the camera looks along +Z, so the stick maps straight on
        run = Input::getButton("Fire3");
        attack = Input::getButtonDown("Fire1");
    } else if (other && !other->isDown()) {
        // Walk up to the other fighter and strike when close (the partner more slowly).
        const float keep = isPlayer ? 0.85f : 1.0f;
        // The partner stops walking at 1.0 but strikes from 1.25, so it can throw a punch while
        // still closing in; the self-playing player uses 0.85 and 1.1.
        if (distance > keep) move = toOther / distance * (isPlayer ? 1.f : 0.55f);
        attack = distance < keep + 0.25f && attackCooldown_ <= 0;
    }
    // Stay on the platform unless knocked off.
    if (glm::length(flat(here)) > arenaRadius - 0.3f && glm::dot(move, flat(here)) > 0)
        move = projectOut(move, flat(here));
    const float amount = std::min(glm::length(move), 1.f);
    // A moving fighter faces its way; an idle one faces an opponent nearer than 2.5, and otherwise
    // keeps its rotation. The test for a distance above 0 guards the division.
    Vec3 facing = amount > 0.05f ? move / glm::length(move)
                                 : (distance > 0 && distance < 2.5f ? toOther / distance : Vec3(0.f));
    if (facing != Vec3(0.f)) {
        Quat target = math::lookRotation(facing);
        parts_.bodyRb->moveRotation(math::rotateTowards(parts_.bodyRb->rotation(), target, 540.f * dt));
    }
    animator->setFloat("velocity", amount);
    animator->setFloat("direction", 0.f);
    animator->setBool("run", run && amount > 0.5f);
    if (attack && !attacking()) startAttack();
}

// Leaves only the part of the move along the edge: at x = 3.2 on a platform of 3.4, a move of
// (0.6, 0, 0.8) becomes (0, 0, 0.8), and the fighter slides round instead of stepping off.
Vec3 PlaygroundFighter::projectOut(Vec3 move, Vec3 outward) {
    Vec3 n = math::normalizedOrZero(outward);
    return move - n * glm::dot(move, n);
}

void PlaygroundFighter::startAttack() {
    Animator* a = parts_.animator;
    a->setBool("side", !a->getBool("side"));
    // No random numbers: the count of blows taken plus the frame number picks the punch. 2 blows
    // at frame 101 give 103 % 5 = 3, the uppercut.
    a->setInteger("number", kPunches[static_cast<std::size_t>(hits_ + static_cast<int>(Time::frameCount())) %
                                     std::size(kPunches)]);
    a->setTrigger("attack");
    attackLanded_ = false;
    // Holds back only self-steered attacks; a punch by button is limited by attacking() alone.
    attackCooldown_ = isPlayer ? 0.5f : 2.2f;
}

// While an attack plays, a fist or foot that comes close to a bone of the other fighter lands.
void PlaygroundFighter::fixedUpdate() {
    PlaygroundFighter* other = opponent.get();
    if (!other || other->isDown() || isDown() || attackLanded_ || !attacking()) return;
    for (GameObject* limb : {parts_.rightHand, parts_.leftHand, parts_.rightFoot, parts_.leftFoot}) {
        const Vec3 tip = limb->transform().position();
        for (GameObject* bone : other->parts_.bones) {
            if (glm::distance(tip, bone->transform().position()) > kStrikeDistance) continue;
            // One blow per attack, double jab included, until startAttack clears this.
            attackLanded_ = true;
            Vec3 push =
                math::normalizedOrZero(flat(other->parts_.bodyRb->position() - parts_.bodyRb->position()));
            other->takeHit(*bone, push, tip);
            return;
        }
    }
}

void PlaygroundFighter::takeHit(GameObject& bone, Vec3 direction, Vec3 point) {
    ++hits_;
    // Must read sinceLastHit_ before the reset below. Blows at 10 s and 12 s count as two in a row
    // and knock down; at 10 s and 14 s the second starts again at one.
    hitsInARow_ = sinceLastHit_ < 3.f ? hitsInARow_ + 1 : 1;
    sinceLastHit_ = 0;
    if (ParticleSystem* sparks = hitSparks.get()) {
        sparks->transform().setPosition(point);
        sparks->emit(28);
    }
    if (AudioSource* sound = hitSound.get()) {
        sound->setPitch(0.9f + 0.05f * float(hits_ % 5));
        sound->play();
    }
    const Vec3 push = direction + Vec3(0, 0.3f, 0);
    if (hitsInARow_ >= 2) {
        hitsInARow_ = 0;
        knockDown(bone, push);
        return;
    }
    // A reel: the struck bone and the chest take the blow and the active ragdoll springs back to
    // the animation. Speeds rather than impulses, so a light hand is not flung off.
    if (Rigidbody* rb = bone.getComponent<Rigidbody>())
        rb->addForce(push * reelSpeed, ForceMode::VelocityChange);
    if (Rigidbody* chest = parts_.bones[2]->getComponent<Rigidbody>())
        chest->addForce(push * reelSpeed * 0.5f, ForceMode::VelocityChange);
}

void PlaygroundFighter::knockDown(GameObject& bone, Vec3 push) {
    // Just above zero, so isDown() is true at once and not only after the next update.
    downTime_ = 1e-4f;
    parts_.ragdoll->beginTransitionToState("dead");
    parts_.animator->setBool("dead", true);
    parts_.animator->setApplyRootMotion(false);
    // The walking body is taken out of the simulation so that the ragdoll alone falls; standUp
    // reverses each switch made here.
    parts_.bodyRb->setIsKinematic(true);
    parts_.bodyCollider->setEnabled(false);
    if (Rigidbody* rb = bone.getComponent<Rigidbody>())
        rb->addForce(push * knockSpeed, ForceMode::VelocityChange);
    parts_.ragdoll->rootBoneRb()->addForce(push * knockSpeed * 0.6f, ForceMode::VelocityChange);
}

void PlaygroundFighter::standUp() {
    downTime_ = 0;
    parts_.bodyRb->setIsKinematic(false);
    parts_.bodyCollider->setEnabled(true);
    parts_.animator->setApplyRootMotion(true);
    parts_.animator->setBool("dead", false);
    parts_.animator->setTrigger("reviveUp");
    parts_.ragdoll->beginTransitionToState("default");
}
