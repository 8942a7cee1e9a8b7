#pragma once
// A second, simpler player controller (move with the stick, grab loose objects, punch) used by
// practice set-ups; it takes no part in the level flow.
#include "platform/core/Engine.h"
#include "platform/scene/Component.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"

class PlayerController : public engine::Component {
  public:
    static inline engine::PerEngine<engine::Ref<PlayerController>> main;

    engine::Ref<engine::Rigidbody> playerRb;
    engine::Ref<engine::Animator> PlayerAnimator; // "state" (int), "animspeed" (float), "punch"
    float speed = 1;
    float rotatespeed = 5;
    engine::Ref<engine::Transform> joystickHandle;
    engine::Ref<engine::GameObject> eyesight; // marker moved to the grip point while holding
    float restoreWaitTime = 0.5f;
    engine::Ref<engine::GameObject> holdingObj;
    bool holdWait = false, beating = false, connected = false;

    void RestoreMove() { beating = false; }
    void RestoreHold() { holdWait = false; }
    void destroyconnection();
    void CreateSpringJoint(engine::Rigidbody& rig);

    void onAdded() override; // publishes main

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onDestroy() override;

  private:
    void letGo(bool resetMarker);
    engine::Ref<engine::SpringJoint> joint_;
};
