#pragma once
// Every character's hit reaction: decides whether a contact counts as a hit, turns it into pushes
// on the ragdoll, counts damage, knocks the character down and stands it up again; plus the hooks
// the skills use (freeze, zero gravity) and the player's revive phase.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/Prefab.h"

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/RagdollBlender.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
class CharController;
class FaceController;
class Redirector;

class HitControllerUnit : public engine::Component {
  public:
    // --- set by the character builder ---
    bool isPlayer = false;
    // The campaign's player: its landed hits go to the fight's report (daily tasks, road, stats).
    // A versus fighter plays as a player but reports nothing: versus gives the campaign nothing.
    bool reportsDeeds = false;
    std::vector<engine::Ref<engine::GameObject>> hitBodyParts; // bones whose contact counts
    std::vector<engine::Ref<engine::Collider>> bodies;         // ignore the platforms while reviving
    engine::Ref<engine::Transform> head;                       // the head bone
    engine::Prefab hitParticle;
    bool canRevive = true;
    bool canDie = false;
    float deadTime = 1.5f;
    std::int32_t maxHealth = 3;

    // --- run-time state ---
    engine::Ref<CharController> charController;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::RagdollBlender> ragdollMixer;
    engine::Ref<FaceController> faceCont;
    std::vector<engine::Ref<HitControllerUnit>> hitTargets;
    bool dead = false;
    float deadTimer = 0;
    std::int32_t health = 3;
    float timeZG = 0;

    bool IsDead() const { return dead; }
    bool IsFreezing() const { return freezing_; }
    engine::Event<>& OnDeFreeze() { return onDeFreeze_; }
    engine::Rigidbody* MainBone() const { return mainBone_.get(); }
    Redirector* MainRed() const;
    // The ragdoll's root (hip) bone and its body.
    engine::Transform* rootBone() const;
    engine::Rigidbody* rootBody() const;

    bool CanHitThisTarget(HitControllerUnit* target) const;
    bool TakeHit(engine::GameObject* go, engine::Vec3 point, engine::Vec3 impulse, bool leg,
                 Redirector* caller);
    void GiveHit(HitControllerUnit* target) { hitTargets.emplace_back(target); }
    // A new strike: every target may be hit once more.
    void Attack() {
        hitTargets.clear();
        ++strikes;
    }
    unsigned strikes = 0; // strikes begun; a limb already touching a body tries each strike once
    void Die();
    void Revive();
    void TakeCostyl(bool ignore);
    void TakeZeroGravity();
    void Zero(bool gra);
    void Freeze(engine::Event<>& revers);
    void DeFreeze();

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    // Called when a push has been applied (tests and the developer overlay read the last one).
    struct Push {
        float bone = 0, root = 0, main = 0, special = 0;
    };
    Push lastPush;
    // Impulse units per push unit of the hits on enemies: the pushes are tuned for light ragdoll
    // bones; heavier bodies take a proportionally larger impulse ("fighter.pushScale" in
    // content/tuning.json). The player's own pushes stay as they are.
    static inline engine::PerEngine<float> pushScale{1.f};

  private:
    void fetchParts();
    bool isPlayerRoot(const Redirector* r) const;
    engine::Task<> zeroGravityRoutine();
    void bringBodyToRagdoll();
    engine::Ref<engine::Rigidbody> mainBone_;
    engine::Event<> onDeFreeze_;
    bool freezing_ = false;
    bool fetched_ = false;
};
