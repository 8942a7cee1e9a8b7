/*
 * Carries a character through being hit, knocked down and stood up again. TakeHit filters the
 * contact, takes health or calls Die, then pushes the struck bone, the ragdoll's root and the main
 * body before playing sound and effects. Die holds the main body kinematic and sets deadTimer;
 * lateUpdate runs that down for everyone but the player and then calls Revive until the ragdoll
 * has come to rest. freezing_ links the freeze to this cycle, since it holds back the revival and
 * an accepted hit clears it.
 */
#include "game/combat/HitControllerUnit.h"

#include "game/combat/EnemyController.h"
#include "game/combat/FaceController.h"
#include "game/combat/FightModifiers.h"
#include "game/combat/FightReferee.h"
#include "game/combat/FighterController.h"
#include "game/combat/Haptic.h"
#include "game/combat/HitEffects.h"
#include "game/combat/Redirector.h"
#include "game/combat/SlowmoController.h"
#include "game/state/Economy.h"
#include "game/state/GameSound.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RagdollBlender.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <algorithm>

namespace {
constexpr int kStandingLayer = 12;
constexpr int kDownLayer = 15;
constexpr float kMaxBoneKick = 30.f; // m/s

float upgradeLevel() {
    return Economy::main().upgrade;
}
float defenceLevel() {
    return Economy::main().defenceUpgrade;
}

// Drops the height and keeps only the direction: (3, 4, 0) gives (1, 0, 0), and a purely vertical
// vector gives zero.
engine::Vec3 horizontal(engine::Vec3 v) {
    return engine::math::normalizedOrZero(engine::Vec3(v.x, 0, v.z));
}

// The skill flags a character fights with (the fight's record for one outside any character).
FightModifiers& flagsOf(Redirector* r) {
    return r ? r->skillFlags() : FightModifiers::current();
}

// An ally and the fighter who called it in (versus) never hurt each other; the campaign's ally
// takes no hits from the player.
bool spared(const Redirector* me, const Redirector* caller, bool callerIsPlayer) {
    // With allyOf set, only that one fighter is held off; with it empty, a caller that is a player
    // is.
    if (me && me->IsNarutoSkill && (me->allyOf ? caller == me->allyOf.get() : callerIsPlayer)) return true;
    return caller && me && caller->allyOf.get() == me;
}
} // namespace

void HitControllerUnit::start() {
    health = maxHealth;
    fetchParts();
}

void HitControllerUnit::fetchParts() {
    // The parts are looked up once. A component added after the first call is not noticed, so the
    // character must be fully built before anything here runs.
    if (fetched_) return;
    fetched_ = true;
    charController = getComponent<CharController>();
    animator = getComponent<engine::Animator>();
    mainBone_ = getComponent<engine::Rigidbody>();
    col = getComponent<engine::Collider>();
    ragdollMixer = getComponent<engine::RagdollBlender>();
    faceCont = getComponent<FaceController>();
}

Redirector* HitControllerUnit::MainRed() const {
    return gameObject().getComponentInParent<Redirector>();
}

engine::Transform* HitControllerUnit::rootBone() const {
    // Without a blender the root is taken to be the first child of the head's parent, so the order
    // of the bones in that container matters.
    if (engine::RagdollBlender* m = ragdollMixer.get()) return m->rootBoneTransform();
    engine::Transform* h = head.get();
    engine::Transform* container = h ? h->parent() : nullptr;
    return container ? container->child(0) : nullptr;
}

engine::Rigidbody* HitControllerUnit::rootBody() const {
    engine::Transform* r = rootBone();
    return r ? r->gameObject().getComponent<engine::Rigidbody>() : nullptr;
}

bool HitControllerUnit::isPlayerRoot(const Redirector* r) const {
    return r && r->fighterController;
}

bool HitControllerUnit::CanHitThisTarget(HitControllerUnit* t) const {
    // alwaysAttack skips every check below, including the one against striking the same target
    // twice in a strike.
    if (isPlayer && flagsOf(MainRed()).alwaysAttack) return true;
    CharController* c = charController.get();
    if (!c || !c->isAttacking || dead) return false;
    // Attack() empties hitTargets and GiveHit() fills it, which limits a target to one hit per
    // strike.
    return std::none_of(hitTargets.begin(), hitTargets.end(), [t](const auto& h) { return h.get() == t; });
}

// Returns true only when the hit counted; Hand::tryHit gives its rewards on that answer. The
// refusals all come before health, freeze or pushes are touched.
bool HitControllerUnit::TakeHit(engine::GameObject* go, engine::Vec3 point, engine::Vec3 impulse, bool leg,
                                Redirector* caller) {
    fetchParts();
    FightModifiers& skills = FightModifiers::current();
    Redirector* me = MainRed();
    if (dead) return false;
    if (isPlayer && flagsOf(me).noDamage) return false;
    if (spared(me, caller, isPlayerRoot(caller))) return false;
    // A versus fighter strikes with its own skill's flags, on anyone; the campaign's flags count on
    // the hits that land on the enemies.
    FightModifiers* striker = caller && caller->ownFlags ? &*caller->ownFlags : nullptr;
    if (auto* enemy = dynamic_cast<EnemyController*>(charController.get())) enemy->Init();
    bool isPart =
        std::any_of(hitBodyParts.begin(), hitBodyParts.end(), [go](const auto& p) { return p.get() == go; });
    if (!go || !isPart) return false;

    // With canDie a single hit knocks the character down; otherwise hits are counted off health.
    if (canDie) {
        Die();
    } else {
        health -= 1;
        if (health <= 0) {
            Die();
            // Must follow Die(), which adds one to health itself. With maxHealth 3 the third hit
            // brings 1 to 0, Die() makes it 1, and this sets it back to 3.
            health = maxHealth;
        }
    }
    float c = Economy::main().powerUpRestart ? 150.f : 70.f;
    // A hit ends a freeze, so the animator runs again and the OnDeFreeze listeners are told.
    DeFreeze();
    if (hitParticle) hitParticle.instantiate(point, engine::math::identity());

    engine::Vec3 n = engine::math::normalizedOrZero(impulse);
    engine::Vec3 h = horizontal(impulse);
    float up = upgradeLevel();
    Push push;
    // The player's pushes shrink with defence: at 0.3 the bone gets 70. For others the health left
    // after this hit counts: 2 left with c at 70 gives 120.
    push.bone = isPlayer ? (1.f - defenceLevel()) * 100.f : c + float(health) * 25.f;
    // For an enemy with c at 70, an upgrade of 0.2 and no additionalAttack, root is 70 + 60 = 130
    // and main is 100 + 50 = 150.
    push.root = isPlayer ? (1.f - defenceLevel()) * 100.f + (striker ? striker->additionalAttack : 0.f)
                         : (striker ? striker : &skills)->additionalAttack + c + up * 300.f;
    push.main = isPlayer ? 10.f : up * 500.f + 50.f;

    const float k = isPlayer ? 1.f : pushScale;
    if (auto* rb = go->getComponent<engine::Rigidbody>()) {
        // A light bone (a hand weighs half a kilo) would be flung off its joints by the full
        // push; its change of speed is capped, the heavy root bone below carries the knock-back.
        float dv = std::min(push.bone * k / std::max(rb->mass(), 0.1f), kMaxBoneKick);
        // VelocityChange takes no account of mass, which dv has already divided out. With a push
        // of 120 and k at 1, a 10 kg bone gains 12 m/s, while a 0.5 kg one would gain 240 and is
        // held at 30.
        rb->addForce(n * dv, engine::ForceMode::VelocityChange);
    }
    // The struck bone's siblings are searched by position: the first child of the shared parent is
    // taken as the root, as in rootBone().
    engine::Rigidbody* root = nullptr;
    if (engine::Transform* parent = go->transform().parent())
        if (engine::Transform* first = parent->child(0))
            root = first->gameObject().getComponent<engine::Rigidbody>();
    // Applied at the contact point rather than the centre of mass, so an off-centre hit also spins
    // the body.
    if (root) root->addForceAtPosition(n * push.root * k, point, engine::ForceMode::Impulse);
    if (engine::Rigidbody* main = mainBone_.get())
        main->addForce(h * push.main * k, engine::ForceMode::Impulse);

    if (isPlayer) Haptic::heavy();
    // A versus striker brings its own flags against anyone. Without one, the campaign's flags
    // serve for hits on enemies, and a struck player gets no special push.
    if (FightModifiers* bonus = striker ? striker : (isPlayer ? nullptr : &skills)) {
        float special = 0;
        // The bonuses do not add up: the first one set in this order decides the force.
        if (bonus->useOneShot)
            special = 600;
        else if (bonus->powerUp)
            special = 100;
        else if (bonus->boxerSkill)
            special = 400;
        if (special > 0) {
            // The heavy punch is spent by this hit and takes its gloves with it; the boxer's
            // gloves go when the skill ends.
            const bool spent = bonus->useOneShot;
            bonus->useOneShot = false;
            // Halfway between the flat direction and straight up: (1, 0, 0) becomes (0.5, 0.5, 0).
            // Its length is about 0.71, so a special of 600 pushes with roughly 424 before k.
            engine::Vec3 dir = h + (engine::math::kUp - h) * 0.5f;
            if (root) root->addForce(dir * special * k, engine::ForceMode::Impulse);
            FighterController* owner =
                striker ? caller->fighterController.get() : FighterController::Main.get();
            if (spent && owner) owner->RemovePunches();
            push.special = special;
        }
    }
    lastPush = push;

    if (leg) {
        GameSound::play(1, engine::Random::range(0.65f, 0.95f));
        if (SlowmoController* s = SlowmoController::main.get()) s->MakeSlowmo();
    } else {
        GameSound::play(0, engine::Random::range(0.85f, 1.15f));
    }
    const bool headHit = head.get() && go == &head.get()->gameObject();
    if (headHit)
        if (SlowmoController* s = SlowmoController::main.get()) s->MakeSlowmo();

    HitEffects::Hit shown;
    shown.bone = go;
    shown.figure = faceCont ? faceCont->figure.get() : nullptr;
    shown.point = point;
    // The effects get the push without k, so changing pushScale leaves their strength alone.
    shown.push = push.root + push.special;
    shown.kick = leg;
    shown.head = headHit;
    shown.byPlayer = isPlayerRoot(caller);
    HitEffects::show(shown);
    return true;
}

void HitControllerUnit::Die() {
    fetchParts();
    if (FaceController* f = faceCont.get()) f->ChangeFace(3);
    dead = true;
    auto* fighter = dynamic_cast<FighterController*>(charController.get());
    if (fighter) fighter->timerDead = 0.7f;
    deadTimer = isPlayer ? deadTime * 0.5f : deadTime;
    if (engine::RagdollBlender* m = ragdollMixer.get()) m->beginTransitionToState("dead");
    if (engine::Animator* a = animator.get()) {
        a->setBool("dead", true);
        a->setApplyRootMotion(false);
    }
    if (isPlayer) {
        if (engine::Rigidbody* main = mainBone_.get()) main->setIsKinematic(true);
        // The player's collider is switched off while down; other characters keep theirs and move
        // to kDownLayer instead. Revive() undoes both.
        if (engine::Collider* c = col.get()) c->setEnabled(false);
    } else {
        gameObject().setLayer(kDownLayer);
        // Held still while down, so that it cannot fall away from (and tug at) its ragdoll.
        if (engine::Rigidbody* main = mainBone_.get()) main->setIsKinematic(true);
    }
    if (CharController* c = charController.get()) c->Die();
    health += 1;
    if (!isPlayer) GameSound::play(2, engine::Random::range(1.45f, 1.85f));
}

void HitControllerUnit::Revive() {
    fetchParts();
    engine::Animator* a = animator.get();
    if (a) a->setApplyRootMotion(true);
    // In this phase Revive neither waits for the ragdoll to settle, nor moves the body under it,
    // nor asks the blender for "default"; TakeCostyl(false) makes that last request.
    bool revivePhase = isPlayer && FighterController::revievCostyl;
    engine::Rigidbody* root = rootBody();
    if (!revivePhase && root) {
        // Still tumbling, so dead stays set. deadTimer is already at or below zero, and lateUpdate
        // therefore tries again on the next frame.
        if (glm::length(root->velocity()) > 0.4f || glm::length(root->angularVelocity()) > 2.f) return;
    }
    if (!freezing_) {
        if (engine::Transform* r = rootBone()) {
            engine::Vec3 back = -r->forward();
            back.y = 0;
            // A hip facing straight up or down leaves no flat direction to normalize, so the old
            // heading is kept.
            if (glm::length(back) > 1e-5f) {
                engine::Quat heading = engine::math::lookRotation(glm::normalize(back));
                if (engine::Rigidbody* main = mainBone_.get())
                    main->setRotation(heading);
                else
                    transform().setRotation(heading);
            }
        }
    }
    // The body is moved while it is still kinematic; only afterwards is it released and its
    // collider enabled.
    if (!revivePhase) bringBodyToRagdoll();
    if (a) {
        a->setTrigger("reviveUp");
        a->setBool("dead", false);
    }
    dead = false;
    if (engine::Rigidbody* main = mainBone_.get()) main->setIsKinematic(false);
    if (engine::Collider* c = col.get()) c->setEnabled(true);
    gameObject().setLayer(kStandingLayer);
    if (!revivePhase)
        if (engine::RagdollBlender* m = ragdollMixer.get()) m->beginTransitionToState("default");
    if (FaceController* f = faceCont.get()) f->ChangeFace(0);
}

void HitControllerUnit::lateUpdate() {
    if (!dead || isPlayer) return;
    // The timer keeps running during a freeze, so a character frozen past its deadTime tries to
    // stand as soon as the freeze ends.
    if (canRevive) deadTimer -= engine::Time::deltaTime();
    if (deadTimer <= 0 && !freezing_ && canRevive) Revive();
}

// The body's origin stands on the ground under the hip; the ragdoll's root bone is about a metre
// above it. While a character is down its body waits, held still, and is brought under the
// ragdoll's hip only when it stands up: moving the walking body every frame would drag the
// physical bones that hang below it.
void HitControllerUnit::bringBodyToRagdoll() {
    engine::Transform* r = rootBone();
    if (!r) return;
    engine::Vec3 p = r->position();
    engine::Rigidbody* main = mainBone_.get();
    engine::Vec3 now = main ? main->position() : transform().position();
    // Only x and z follow the hip: with the hip at (2, 1.1, 5) and the body at height 0, the body
    // goes to (2, 0, 5).
    engine::Vec3 to(p.x, now.y, p.z);
    if (main)
        main->setPosition(to);
    else
        transform().setPosition(to);
}

void HitControllerUnit::fixedUpdate() {
    if (!canDie || dead) return;
    FightReferee* m = FightReferee::current();
    // Without a referee any layer counts as floor.
    int mask = m ? m->FloorMask() : engine::LayerMask::kEverything;
    engine::RaycastHit hit;
    engine::Vec3 from = transform().position() + engine::Vec3(0, 1, 0);
    // The sphere starts 1 above the origin and travels 2 down, so its lower edge reaches 1.5 below
    // the origin. Finding no floor there counts as a fall.
    if (!engine::Physics::sphereCast(from, 0.5f, -engine::math::kUp, hit, 2.f, mask)) Die();
}

// Switches collisions between this character's bodies and the referee's two platform colliders. A
// call with true needs a later one with false, or the character keeps passing through them.
// Without a referee only the blender state changes.
void HitControllerUnit::TakeCostyl(bool ignore) {
    fetchParts();
    FightReferee* m = FightReferee::current();
    for (const auto& b : bodies) {
        engine::Collider* c = b.get();
        if (!c || !m) continue;
        if (engine::Collider* mid = m->midBody.get()) engine::Physics::ignoreCollision(*c, *mid, ignore);
        if (engine::Collider* large = m->largeBody.get())
            engine::Physics::ignoreCollision(*c, *large, ignore);
    }
    if (engine::RagdollBlender* mix = ragdollMixer.get())
        mix->beginTransitionToState(ignore ? "castyll" : "default");
}

void HitControllerUnit::TakeZeroGravity() {
    float before = timeZG;
    // Set before the routine starts, because its loop ends at once on a timer of zero.
    timeZG = 5;
    if (before > 0) return; // the running routine just gets five fresh seconds
    startCoroutine(zeroGravityRoutine());
}

engine::Task<> HitControllerUnit::zeroGravityRoutine() {
    Zero(false);
    while (timeZG > 0) {
        timeZG -= engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    Zero(true);
}

// gra is the gravity setting itself, so false makes the character float. The ragdoll bones and the
// main body are switched together, or one would pull on the other.
void HitControllerUnit::Zero(bool gra) {
    fetchParts();
    if (engine::Transform* h = head.get())
        if (engine::Transform* container = h->parent())
            for (engine::Rigidbody* rb :
                 container->gameObject().getComponentsInChildren<engine::Rigidbody>(true))
                rb->setUseGravity(gra);
    if (engine::Rigidbody* main = mainBone_.get()) main->setUseGravity(gra);
}

void HitControllerUnit::Freeze(engine::Event<>& revers) {
    fetchParts();
    freezing_ = true;
    if (engine::Animator* a = animator.get()) a->setSpeed(0);
    // The freeze has no timer of its own: it lasts until revers fires or a hit lands. The callback
    // holds a Ref and checks it, so the event may outlive this character.
    revers.subscribe([self = engine::Ref<HitControllerUnit>(this)] {
        if (HitControllerUnit* h = self.get()) h->DeFreeze();
    });
}

void HitControllerUnit::DeFreeze() {
    // Listeners run while IsFreezing() still returns true. They are also called when no freeze was
    // on, since each accepted hit comes through here.
    onDeFreeze_.invoke();
    freezing_ = false;
    if (engine::Animator* a = animator.get()) a->setSpeed(1);
}
