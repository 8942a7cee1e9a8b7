#pragma once
// Drives the player's character: turns the on-screen joystick into animation parameters, focuses
// the nearest enemy, starts a punch or kick when the fire button is released, turns the body and
// steers the head. Movement itself comes from the animations (root motion).
#include "game/combat/CharController.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/scene/Coroutine.h"

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
class Redirector;
class Hand;
class HitControllerUnit;
class FaceController;

class FighterController : public CharController {
  public:
    // --- shared state that outlives the game scene ---
    static inline engine::PerEngine<engine::Ref<FighterController>> Main;
    static inline engine::PerEngine<bool> haveTarget{false};
    static inline engine::PerEngine<bool> reviveUsed{false};
    static inline engine::PerEngine<float> force{0.f};
    static inline engine::PerEngine<bool> revievCostyl{false};

    // --- set by the scene builder ---
    engine::Ref<Redirector> redirector;
    engine::Ref<engine::GameObject> leftPowerUp, rightPowerUp;
    int floorMask = -1;
    bool lookAt = true;
    engine::Ref<engine::Transform> joystickHandle;
    engine::Ref<Hand> lHand, rHand, lFoot, rFoot;
    // A versus player's seat (engine::PlayerInput), whose controls drive this fighter instead of
    // the joystick and the virtual buttons; -1 for the campaign's player.
    int seat = -1;
    // The tag of the bodies this fighter focuses (the campaign's player: the enemies).
    const char* targetTag = "Enemy";

    // --- run-time state ---
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> animator;
    engine::Ref<HitControllerUnit> hitController;
    engine::Ref<FaceController> faceCont;
    std::vector<engine::Ref<engine::GameObject>> targets;
    engine::Ref<engine::Transform> target;
    float findTargetTimer = 0;
    engine::Vec3 lookAtPos{0};
    float lookAtTimer = 0;
    engine::Vec3 inputDirection{0};
    float inputVelocity = 0;
    bool isRun = false;
    float timerDead = 0;
    // A versus player's own punch charge (the campaign's player charges `force`).
    float charge = 0;
    // Hits this fighter has landed (a versus fighter's skill charges from them).
    int hitsLanded = 0;
    // Skills of others making this versus fighter dance now; it stands and dances while any does.
    int dancing = 0;

    // The punch charge this fighter attacks with.
    float punchCharge() const { return seat >= 0 ? charge : force; }
    // Adds a landed hit's charge to this fighter's punch charge.
    void addCharge(float amount);

    void Revive(bool useRevive);
    void AddPunches();
    void RemovePunches(); // hides them unless something else still gives them
    void FindTarget();
    void ChangeTarget(engine::Transform* newTarget, HitControllerUnit* gitcon);
    void FootOrLeg(int animnumber);
    // The attack number for a punch charge (random within the charge's band).
    static int attackNumberFor(float charge);

    // Where the revive puts the player.
    static inline const engine::Vec3 kRevivePoint{0, 0, 2.25f};
    // A focus whose head is lower than this above the fighter's feet (a sleeper sitting, kneeling
    // or lying, a fighter getting up) is struck with the low variants of the punches.
    static constexpr float kLowFocusHeight = 1.3f;

    void onAdded() override; // publishes Main

    void start() override;
    // Set while "TAP TO START" is up: the fighter stands and waits for the first tap.
    bool waitForStart = false;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

  private:
    struct Controls {
        engine::Vec2 stick{0};
        bool punchReleased = false, runPressed = false, runReleased = false;
    };
    Controls readControls() const;
    bool heldBySkill(engine::Animator& a);
    engine::Task<> reviveRoutine(bool useRevive);
    void attack();
    void setGloves(bool shown);
    void steerHead();
    void moveWholeBodyTo(engine::Vec3 point);
    engine::EventHandle lookHook_ = 0;
    int danceState_ = 0; // the dance playing (1 or 2), 0 for none
};
