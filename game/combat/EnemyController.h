#pragma once
// The behaviour of every non-player character: sleeps in a pose until woken, then walks to its
// target, attacks it from close range on a cooldown, runs when it is far, faces it and looks at
// its head. Moves only through its animations (root motion). Whom it attacks is the level's call.
#include "game/combat/CharController.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
class Redirector;
class HitControllerUnit;

class EnemyController : public CharController {
  public:
    // --- set by the level builder ---
    std::int32_t stayId = -1;
    bool lookAt = true;
    engine::Event<> initEvent;

    // --- run-time state ---
    engine::Ref<Redirector> main;
    engine::Ref<Redirector> target;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> animator;
    engine::Vec3 inputDirection{0};
    float inputVelocity = 0;
    bool isRun = false;
    float delayAttack = 0;
    std::int32_t danceState = 0;

    bool initialized() const { return initialized_; }
    HitControllerUnit* hitController();
    bool IsDead();

    void Init();
    void Init(Redirector* tar);
    void InitNaruto();

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    static constexpr float kAttackRange = 1.8f;
    static constexpr float kRunDistance = 6.f;
    static constexpr float kAttackCooldown = 3.f;

  private:
    void fetchParts();
    void wake();
    void steerHead();
    engine::Ref<HitControllerUnit> hitController_;
    bool initialized_ = false;
    bool fetched_ = false;
    engine::EventHandle lookHook_ = 0;
};
