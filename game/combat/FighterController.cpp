/*
 * Turns one player's input into animator parameters and leaves the movement to the animations. The
 * update first settles whether the fighter may act (game running, not held by a skill, not down),
 * then picks a focus, starts attacks and runs, and moves the point the head looks at. The late
 * update turns the body toward that focus, and the animator's look-at pass reads the point.
 * Reviving runs beside this as a coroutine with a one-second wait.
 */
#include "game/combat/FighterController.h"

#include "game/combat/FaceController.h"
#include "game/combat/FightModifiers.h"
#include "game/combat/FightReferee.h"
#include "game/combat/Hand.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/state/Economy.h"
#include "game/state/GameSound.h"
#include "game/state/Session.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/PlayerInput.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <cmath>
#include <string>

namespace {
void setShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->setActive(shown);
}
void setSensor(const engine::Ref<Hand>& h, bool on) {
    if (Hand* hand = h.get()) hand->setEnabled(on);
}
} // namespace

void FighterController::onAdded() {
    Main = this;
}

// Main is cleared only while it still points here: a fighter added later has replaced it in
// onAdded and must stay registered.
void FighterController::onDestroy() {
    if (engine::Animator* a = animator.get()) a->onLookAtPass.unsubscribe(lookHook_);
    if (Main.get() == this) Main.reset();
}

void FighterController::start() {
    revievCostyl = false;
    rb = getComponent<engine::Rigidbody>();
    animator = getComponent<engine::Animator>();
    hitController = getComponent<HitControllerUnit>();
    faceCont = getComponent<FaceController>();
    targets.clear();
    for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag(targetTag))
        targets.emplace_back(go);
    if (Economy::main().powerUpRestart) AddPunches();
    if (engine::Animator* a = animator.get())
        lookHook_ = a->onLookAtPass.subscribe([this](engine::Animator&) { steerHead(); });
}

// A charge of exactly 100 still draws from the weakest band and 200 from the second, while 400
// already draws from the strongest, because that test is a strict less-than.
int FighterController::attackNumberFor(float charge) {
    if (charge <= 100) return engine::Random::range(0, 3);
    if (charge <= 200) return engine::Random::range(3, 7);
    if (charge < 400) return engine::Random::range(10, 13);
    return engine::Random::range(20, 22);
}

void FighterController::update() {
    engine::Animator* a = animator.get();
    if (!a) return;
    if (Session::gameState != GameState::Game || waitForStart) {
        a->setFloat("velocity", 0);
        return;
    }
    if (seat >= 0 && heldBySkill(*a)) return;
    const Controls controls = readControls();
    const engine::Vec2 stick = controls.stick;
    // The constant 5 keeps this vector from being zero but shortens the horizontal part once
    // normalized: a stick of (1, 0) gives about (0.2, 0.98, 0). That is why the strength is taken
    // from the stick itself and the heading is flattened before use.
    engine::Vec3 raw(stick.x, 5.f, stick.y);
    inputDirection = glm::length(raw) > 0.00001f ? glm::normalize(raw) : engine::Vec3(0);
    inputVelocity = std::max(std::abs(stick.x), std::abs(stick.y));
    // The heading of the stick about the vertical: the stick's (x, y) on the ground plane.
    engine::Vec3 flat(inputDirection.x, 0, inputDirection.z);
    // A centred stick leaves flat without length, so there is no angle to measure and the
    // direction is 0.
    float direction = glm::length(flat) > 0.00001f
                          ? engine::math::signedAngle(transform().forward(), flat, engine::math::kUp) / 180.f
                          : 0.f;
    a->setFloat("direction", direction);
    a->setFloat("velocity", inputVelocity);

    engine::AnimatorStateInfo state = a->currentStateInfo(0);
    isAttacking = state.isTag("attack");
    float t = state.normalizedTime;

    HitControllerUnit* hit = hitController.get();
    if (hit && hit->IsDead()) {
        // While the fighter is down, nothing after this block runs. When the countdown is over,
        // the revive is tried every frame until canRevive holds and the ray finds floor; starting
        // 0.2 up with a length of 0.4, it reaches 0.2 below the body's origin.
        timerDead -= engine::Time::deltaTime();
        if (timerDead <= 0 && hit->canRevive) {
            engine::Vec3 from = transform().position() + engine::Vec3(0, 0.2f, 0);
            if (engine::Physics::raycast(from, -engine::math::kUp, 0.4f, floorMask)) hit->Revive();
        }
        return;
    }
    // No punch and no run start while the game is paused (an advertisement, a screen waiting for
    // the player): a press meant for that screen must not act in the fight when it goes on.
    const bool paused = engine::Time::paused();
    // A new attack may start from the default pose or once the current one is more than half
    // played, so punches can chain. FindTarget comes first because attack() reads the focus to
    // choose the low variants.
    if (state.isName("Default") || (t > 0.5f && isAttacking)) {
        FindTarget();
        if (controls.punchReleased && !isRun && !paused && Session::gameState == GameState::Game) attack();
    }
    if (controls.runPressed && !paused) {
        isRun = true;
        a->setBool("run", true);
    }
    // Unlike the start of a run, its end is not held back by a pause; otherwise a button released
    // then would leave the fighter running.
    if (controls.runReleased) {
        a->setBool("run", false);
        isRun = false;
    }
    engine::Vec3 p = transform().transformPoint(engine::Vec3(0, 1.5f, 1.f));
    if (engine::Transform* f = target.get()) p = f->position() + engine::Vec3(0, 1, 0);
    float dt = engine::Time::deltaTime();
    if (lookAtTimer > 0) {
        // The weight rises from 0 to 1 as the timer falls from 2 to 0, which eases the gaze over:
        // with 1 second left it is (2 - 1) * 0.5 = 0.5.
        float w = std::clamp((2.f - (lookAtTimer - dt)) * 0.5f, 0.f, 1.f);
        lookAtPos += (p - lookAtPos) * w;
        lookAtTimer -= dt;
    } else {
        lookAtPos = p;
    }
}

// A versus fighter that another's skill makes dance, or has frozen, stands where it is and takes no
// commands; one knocked out meanwhile still lies and gets up as usual.
bool FighterController::heldBySkill(engine::Animator& a) {
    HitControllerUnit* hit = hitController.get();
    if (hit && hit->IsDead()) return false;
    const bool dance = dancing > 0;
    if (dance && danceState_ == 0) {
        // Even seats get Dance1, odd seats Dance2. The stored number keeps the dance from being
        // restarted every frame.
        danceState_ = 1 + seat % 2;
        a.play("Dance" + std::to_string(danceState_));
    } else if (!dance && danceState_ != 0) {
        danceState_ = 0;
        a.play("Default");
    }
    if (!dance && !(hit && hit->IsFreezing())) return false;
    // The caller returns before it looks at the run button, so a release during the hold goes
    // unseen; clearing the run here keeps it from resuming by itself afterwards.
    a.setFloat("velocity", 0);
    a.setBool("run", false);
    isRun = false;
    inputVelocity = 0;
    isAttacking = false;
    target.reset();
    return true;
}

FighterController::Controls FighterController::readControls() const {
    Controls c;
    if (seat >= 0) {
        const engine::SeatControls& s = engine::PlayerInput::controls(seat);
        c.stick = s.move;
        c.punchReleased = s.punch.up;
        c.runPressed = s.run.down;
        c.runReleased = s.run.up;
        return c;
    }
    if (engine::Transform* h = joystickHandle.get())
        c.stick = engine::Vec2(h->localPosition().x, h->localPosition().y);
    c.punchReleased = engine::Input::getButtonUp("Fire1");
    c.runPressed = engine::Input::getButtonDown("Fire3");
    c.runReleased = engine::Input::getButtonUp("Fire3");
    return c;
}

void FighterController::addCharge(float amount) {
    (seat >= 0 ? charge : force) += amount;
    ++hitsLanded;
}

void FighterController::attack() {
    engine::Animator* a = animator.get();
    a->setBool("side", !a->getBool("side"));
    a->setInteger("number", attackNumberFor(punchCharge()));
    engine::Transform* focus = target.get();
    a->setBool("low", focus && focus->position().y - transform().position().y < kLowFocusHeight);
    FootOrLeg(a->getInteger("number"));
    a->setTrigger("attack");
    if (HitControllerUnit* h = hitController.get()) h->Attack();
    if (FaceController* f = faceCont.get()) f->ChangeFace(2);
    GameSound::play(3, engine::Random::range(0.9f, 1.1f));
}

void FighterController::FindTarget() {
    // Running drops the focus and zeroes the wait, so the first call after the run searches at
    // once.
    if (isRun) {
        target.reset();
        findTargetTimer = 0;
        lookAtTimer = 2;
        return;
    }
    if (findTargetTimer > 0) {
        findTargetTimer -= engine::Time::deltaTime();
        return;
    }
    std::erase_if(targets, [](const auto& t) { return !t; });
    if (targets.empty())
        for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag(targetTag))
            targets.emplace_back(go);
    float best = 5.f;
    HitControllerUnit* chosen = nullptr;
    engine::Vec3 me = transform().position();
    for (const auto& t : targets) {
        engine::GameObject* go = t.get();
        // The fighter's own body may carry the tag it looks for, so it is left out; the tag is
        // tested again because it can change after the list is filled.
        if (!go || go == &gameObject() || !go->activeInHierarchy() || !go->compareTag(targetTag)) continue;
        HitControllerUnit* h = go->getComponent<HitControllerUnit>();
        if (!h || h->IsDead()) continue;
        float d = glm::length(go->transform().position() - me);
        // The reach is 2, and the starting value of 5 only has to lie above it. Of bodies at 1.5,
        // 1.2 and 3, the one at 1.2 is chosen.
        if (d < 2.f && d < best) {
            best = d;
            chosen = h;
        }
    }
    target = chosen ? chosen->head : engine::Ref<engine::Transform>();
    lookAtTimer = 2;
    findTargetTimer = 0.2f;
}

void FighterController::ChangeTarget(engine::Transform* newTarget, HitControllerUnit*) {
    target = newTarget;
    lookAtTimer = 2;
}

void FighterController::FootOrLeg(int n) {
    bool hands = true, feet = true;
    switch (n) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 11:
    case 20:
        feet = false;
        break;
    case 4:
    case 10:
    case 12:
        hands = false;
        break;
    // A number in neither group, such as 21, leaves all four sensors on.
    default:
        break;
    }
    setSensor(lHand, hands);
    setSensor(rHand, hands);
    setSensor(lFoot, feet);
    setSensor(rFoot, feet);
}

void FighterController::lateUpdate() {
    engine::Rigidbody* body = rb.get();
    // An attack without a focus keeps its heading, so the stick cannot swing the body round in
    // mid-punch.
    if (!body || (isAttacking && !target)) return;
    engine::Vec3 dir;
    if (engine::Transform* f = target.get())
        dir = f->position() - body->position();
    else if (inputVelocity > 0)
        dir = inputDirection;
    else
        dir = transform().forward();
    dir.y = 0;
    // A focus straight above or below leaves no horizontal direction to normalize, so the rotation
    // stays as it is.
    if (glm::length(dir) < 1e-5f) return;
    engine::Quat heading = engine::math::lookRotation(glm::normalize(dir));
    // The share of the turn made in one frame grows with the frame time: at 0.01 s it is half of
    // the remaining angle.
    body->setRotation(engine::math::slerp(body->rotation(), heading, engine::Time::deltaTime() * 50.f));
}

void FighterController::steerHead() {
    engine::Animator* a = animator.get();
    if (!a || !lookAt) return;
    a->setLookAtWeight(1.f, 0.5f);
    a->setLookAtPosition(lookAtPos);
}

void FighterController::setGloves(bool shown) {
    setShown(leftPowerUp, shown);
    setShown(rightPowerUp, shown);
}

void FighterController::AddPunches() {
    setGloves(true);
}
// The gloves stay while anything else that gives them still holds: the boxer's skill, a heavy
// punch not yet spent, the punch boost of this attempt.
void FighterController::RemovePunches() {
    const FightModifiers& m = redirector ? redirector->skillFlags() : FightModifiers::current();
    setGloves(m.boxerSkill || m.useOneShot || Economy::main().powerUpRestart);
}

// Puts the body and every ragdoll bone back together at `point`, at rest: a fallen ragdoll must
// not stay behind below the arena while the body stands on it.
void FighterController::moveWholeBodyTo(engine::Vec3 point) {
    engine::Rigidbody* body = rb.get();
    engine::Vec3 from = body ? body->position() : transform().position();
    // One common offset keeps the bones' arrangement around the body: going from (1, -4, 0) to (0,
    // 0, 2.25) shifts each bone by (-1, 4, 2.25). It must be taken before the body moves.
    engine::Vec3 offset = point - from;
    engine::GameObject& root = redirector ? redirector->gameObject() : gameObject();
    for (engine::Rigidbody* r : root.getComponentsInChildren<engine::Rigidbody>(true)) {
        if (r == body) continue;
        r->setPosition(r->position() + offset);
        r->setVelocity(engine::Vec3(0));
        r->setAngularVelocity(engine::Vec3(0));
    }
    if (body) {
        body->setPosition(point);
        body->setVelocity(engine::Vec3(0));
        body->setAngularVelocity(engine::Vec3(0));
    } else {
        transform().setPosition(point);
    }
}

void FighterController::Revive(bool useRevive) {
    startCoroutine(reviveRoutine(useRevive));
}

engine::Task<> FighterController::reviveRoutine(bool useRevive) {
    AddPunches();
    moveWholeBodyTo(kRevivePoint);
    // A paid revive is remembered for the rest of the attempt; the win's own reset of the body
    // (useRevive false) does not forget it.
    reviveUsed = reviveUsed || useRevive;
    revievCostyl = true;
    HitControllerUnit* hit = hitController.get();
    if (hit) {
        hit->TakeCostyl(true);
        hit->Revive();
    }
    co_await engine::waitSeconds(1.0);
    // The component is fetched again through its reference because it may have been destroyed
    // during the wait.
    if (HitControllerUnit* h = hitController.get()) h->TakeCostyl(false);
    revievCostyl = false;
    // The loss is withdrawn only after the wait, so a player who fell still counts as lost during
    // that second.
    if (FightReferee* m = FightReferee::current()) m->isLost = false;
}
