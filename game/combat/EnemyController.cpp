/*
 * Takes an enemy from its sleeping pose into the fight. start() makes the body kinematic and sets
 * the pose; an Init call or InitNaruto() wakes it and settles whom it attacks. After that update()
 * feeds the animator and times the attacks, lateUpdate() turns the body, and steerHead() runs
 * inside the animator's look-at pass. The target reference links them: without one there are no
 * attacks and no head steering.
 */
#include "game/combat/EnemyController.h"

#include "game/combat/FightModifiers.h"
#include "game/combat/FightReferee.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <cmath>
#include <string>

void EnemyController::fetchParts() {
    // The lookups run once, whichever of start(), update() or a wake-up comes first; main is
    // looked for on the direct parent only.
    if (fetched_) return;
    fetched_ = true;
    if (engine::Transform* p = transform().parent()) main = p->gameObject().getComponent<Redirector>();
    rb = getComponent<engine::Rigidbody>();
    animator = getComponent<engine::Animator>();
    hitController_ = getComponent<HitControllerUnit>();
}

HitControllerUnit* EnemyController::hitController() {
    // Looked up on demand, so a caller such as the barrel gets it even before fetchParts() has
    // run.
    if (!hitController_) hitController_ = getComponent<HitControllerUnit>();
    return hitController_.get();
}

bool EnemyController::IsDead() {
    HitControllerUnit* h = hitController();
    return h && h->IsDead();
}

void EnemyController::onDestroy() {
    // The subscribed lambda holds this, so it must be removed before the component goes away.
    if (engine::Animator* a = animator.get()) a->onLookAtPass.unsubscribe(lookHook_);
}

void EnemyController::start() {
    fetchParts();
    if (engine::Rigidbody* body = rb.get()) body->setIsKinematic(true);
    if (engine::Animator* a = animator.get()) {
        a->setInteger("stayId", stayId);
        a->setTrigger("stay");
        lookHook_ = a->onLookAtPass.subscribe([this](engine::Animator&) { steerHead(); });
    }
    if (Redirector* m = main.get(); m && m->IsNarutoSkill) InitNaruto();
}

void EnemyController::wake() {
    fetchParts();
    if (engine::Rigidbody* body = rb.get()) body->setIsKinematic(false);
}

void EnemyController::Init() {
    wake();
    initEvent.invoke();
    if (engine::Animator* a = animator.get()) a->setTrigger("stayEnd");
    FightReferee* referee = FightReferee::current();
    bool level = referee && referee->HasLevel();
    // InitEnemies() may already give this enemy a target, so it runs before the check that asks
    // the referee for one.
    if (level && referee->CurrentLevelType() != LevelType::Simple) referee->InitEnemies();
    if (!target && level) target = referee->GetTarget(main.get());
    initialized_ = true;
}

// Wakes the enemy against a given target. initialized_ keeps its value, so if it is still false
// update() will not ask the referee for a replacement when that target is gone.
void EnemyController::Init(Redirector* tar) {
    wake();
    initEvent.invoke();
    if (engine::Animator* a = animator.get()) a->setTrigger("stayEnd");
    target = tar;
}

// Unlike Init(), fires no initEvent, skips the level checks and replaces a target already held.
void EnemyController::InitNaruto() {
    wake();
    if (engine::Animator* a = animator.get()) a->setTrigger("stayEnd");
    if (FightReferee* referee = FightReferee::current()) target = referee->GetTarget(main.get());
    initialized_ = true;
}

void EnemyController::update() {
    fetchParts();
    engine::Animator* a = animator.get();
    if (!a) return;
    bool dancing = FightModifiers::current().dance;
    if (IsDead() || dancing) {
        // danceState stays nonzero while the dance runs, so the animation is started once and not
        // restarted every frame.
        if (dancing && danceState == 0) {
            danceState = engine::Random::range(1, 3);
            a->play("Dance" + std::to_string(danceState));
        }
        inputVelocity = 0;
        return;
    }
    if (danceState != 0) {
        danceState = 0;
        a->play("Default");
    }
    Redirector* t = target.get();
    if (t && !t->gameObject().activeInHierarchy()) {
        // The inactive target is dropped now; a later update asks the referee for the next one.
        target.reset();
        return;
    }
    engine::Rigidbody* body = rb.get();
    engine::Vec3 me = body ? body->position() : transform().position();
    if (t) {
        HitControllerUnit* th = t->hitController.get();
        // A knocked-down target is kept, but the update ends here: no new attack starts and the
        // animator keeps its last direction and velocity.
        if (th && th->IsDead()) return;
        engine::Transform* h = t->head ? t->head.get() : t->headPoint();
        inputDirection = (h ? h->position() : t->transform().position()) - me;
    } else {
        inputDirection = engine::Vec3(0);
        // An enemy that has not been initialised stays without a target here, so it does not pick
        // a fight while asleep.
        if (initialized_)
            if (FightReferee* referee = FightReferee::current()) target = referee->GetTarget(main.get());
    }
    // Full speed until half a unit from the aim point, then slower: at 0.3 units v is 0.6 and the
    // animator gets 0.48.
    float v = std::min(2.f * glm::length(inputDirection), 1.f);
    inputVelocity = std::abs(v);
    engine::Vec3 flat = inputDirection * v;
    flat.y = 0;
    // The signed angle over 180 gives -1 to 1, so a target at a right angle reads as 0.5 or -0.5.
    // The length check keeps normalize() from dividing by zero.
    float direction =
        glm::length(flat) > 1e-5f
            ? engine::math::signedAngle(transform().forward(), glm::normalize(flat), engine::math::kUp) /
                  180.f
            : 0.f;
    a->setFloat("direction", direction);
    a->setFloat("velocity", inputVelocity * 0.8f);
    engine::AnimatorStateInfo state = a->currentStateInfo(0);
    isAttacking = state.isTag("attack");
    t = target.get();
    if (!t) return;
    engine::Transform* tb = t->body ? t->body.get() : t->bodyTransform();
    float dist = glm::length((tb ? tb->position() : t->transform().position()) - me);
    if (dist <= kAttackRange && !isRun) {
        // The cooldown runs only in range and while not running. It starts at zero, so the first
        // attack can come on the first such frame, once the Default state is playing.
        delayAttack -= engine::Time::deltaTime();
        if (state.isName("Default") && delayAttack <= 0) {
            a->setBool("side", !a->getBool("side"));
            delayAttack = kAttackCooldown;
            a->setInteger("number", engine::Random::range(0, 3));
            // The trigger follows side and number, so the attack starts with this swing's values.
            a->setTrigger("attack");
            if (HitControllerUnit* h = hitController()) h->Attack();
        }
    }
    if (dist > kRunDistance && !isRun) {
        isRun = true;
        a->setBool("run", true);
    } else if (dist <= kRunDistance && isRun) {
        a->setBool("run", false);
        isRun = false;
    }
}

void EnemyController::lateUpdate() {
    HitControllerUnit* h = hitController();
    if (h && h->IsFreezing()) return;
    Redirector* t = target.get();
    // With no target, an attack under way keeps its heading.
    if (!t && isAttacking) return;
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    engine::Vec3 dir = transform().forward();
    if (t) {
        engine::Transform* tb = t->body ? t->body.get() : t->bodyTransform();
        if (tb) dir = tb->position() - body->position();
    }
    // Only the heading counts, which keeps the body upright; a target straight above or below
    // leaves no direction, and the turn is skipped.
    dir.y = 0;
    if (glm::length(dir) < 1e-5f) return;
    engine::Quat heading = engine::math::lookRotation(glm::normalize(dir));
    body->setRotation(engine::math::slerp(body->rotation(), heading, engine::Time::deltaTime() * 10.f));
}

void EnemyController::steerHead() {
    HitControllerUnit* h = hitController();
    engine::Animator* a = animator.get();
    Redirector* t = target.get();
    if (!a || !lookAt || !t || (h && h->IsFreezing())) return;
    engine::Transform* th = t->head ? t->head.get() : t->headPoint();
    if (!th) return;
    a->setLookAtWeight(1.f, 0.5f);
    a->setLookAtPosition(th->position());
}
