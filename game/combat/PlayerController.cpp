/*
 * Moves the player's body with an on-screen stick, punches when the button is released and holds
 * on to an object it bumps into. fixedUpdate steers while the button is down and no punch is
 * running, and drops an object that gets too far away. update handles the release: it starts the
 * punch, lets go and schedules RestoreMove and RestoreHold. A grab is spread over holdingObj,
 * connected, joint_ and the eyesight marker, which onCollisionEnter sets up and letGo takes down.
 */
#include "game/combat/PlayerController.h"

#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

void PlayerController::onAdded() {
    main = this;
}

void PlayerController::onDestroy() {
    // Checked first so that destroying an old controller does not clear a newer one's
    // registration.
    if (main.get() == this) main.reset();
}

void PlayerController::start() {
    for (engine::Rigidbody* rb : gameObject().getComponentsInChildren<engine::Rigidbody>(true))
        rb->setIsKinematic(false);
}

void PlayerController::fixedUpdate() {
    engine::Rigidbody* rb = playerRb.get();
    engine::Animator* a = PlayerAnimator.get();
    if (!rb) return;
    engine::Vec2 stick(0);
    if (engine::Transform* h = joystickHandle.get()) stick = {h->localPosition().x, h->localPosition().y};
    engine::Vec3 v = rb->velocity();
    if (engine::Input::getMouseButton(0) && !beating) {
        // A stick offset of 15 gives full speed and 7.5 half. The vertical speed is kept so that
        // falling goes on undisturbed.
        rb->setVelocity({speed * stick.x / 15.f, v.y, stick.y / 15.f * speed});
        engine::Quat goal = rb->rotation();
        if (holdingObj && eyesight) {
            engine::Vec3 d = eyesight->transform().position() - rb->position();
            if (glm::length(d) > 1e-5f) {
                engine::Quat q = engine::math::lookRotation(glm::normalize(d));
                // Dropping x and z leaves only the turn about the vertical axis, so the body does
                // not tilt towards the marker. If almost nothing remains, the present rotation
                // stays the goal.
                q.x = 0;
                q.z = 0;
                goal = glm::length(glm::vec4(q.x, q.y, q.z, q.w)) > 1e-5f ? glm::normalize(q) : goal;
            }
            if (a) a->setInteger("state", 2);
        } else {
            engine::Vec3 d(stick.x, 0, stick.y);
            if (glm::length(d) > 1e-5f) goal = engine::math::lookRotation(glm::normalize(d));
            if (a) a->setInteger("state", 1);
        }
        rb->setRotation(engine::math::slerp(rb->rotation(), goal, engine::Time::deltaTime() * rotatespeed));
        if (a) a->setFloat("animspeed", glm::length(rb->velocity()) / 6.f);
    } else {
        rb->setVelocity({0, v.y, 0});
        if (a) a->setInteger("state", 0);
    }
    if (holdingObj && eyesight) {
        engine::Vec3 grip = transform().position() + transform().up();
        // The marker hangs on the held object, so this distance shows the object slipping away
        // from the grip point.
        if (glm::length(eyesight->transform().position() - grip) > 1.f) letGo(true);
    }
}

void PlayerController::update() {
    if (!engine::Input::getMouseButtonUp(0)) return;
    if (!beating) {
        if (engine::Animator* a = PlayerAnimator.get()) a->setTrigger("punch");
        beating = true;
        invoke("RestoreMove", 0.7f, [this] { RestoreMove(); });
    }
    letGo(false);
    invoke("RestoreHold", restoreWaitTime, [this] { RestoreHold(); });
}

// Without resetMarker the marker stays parented to the old object until the next grab moves it.
void PlayerController::letGo(bool resetMarker) {
    if (resetMarker && eyesight) {
        eyesight->transform().setParent(&transform());
        eyesight->transform().setPosition(transform().position());
    }
    holdingObj.reset();
    destroyconnection();
}

void PlayerController::destroyconnection() {
    if (engine::SpringJoint* j = joint_.get()) engine::destroy(j);
    joint_.reset();
    connected = false;
}

void PlayerController::CreateSpringJoint(engine::Rigidbody& rig) {
    engine::SpringJoint& j = gameObject().addComponent<engine::SpringJoint>();
    j.setConnectedBody(&rig);
    j.setSpring(1000);
    j.setBreakForce(100000);
    joint_ = &j;
    connected = true;
}

void PlayerController::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->layer() == 6 && !holdingObj && !connected && !holdWait && eyesight &&
        !collision.contacts.empty()) {
        holdWait = true;
        engine::Vec3 p = collision.contacts.front().point;
        // Placed at the grip's height for an upright body, so the distance check in fixedUpdate
        // starts from the flat offset alone.
        eyesight->transform().setPosition({p.x, transform().position().y + 1.f, p.z});
        eyesight->transform().setParent(&other->transform());
        holdingObj = other;
        // An object without a rigidbody is held with no joint, and connected stays false.
        if (collision.rigidbody) CreateSpringJoint(*collision.rigidbody);
    }
}
