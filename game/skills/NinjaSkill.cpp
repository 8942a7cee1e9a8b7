/*
 * Moves the player's fighter from one standing enemy to the next, pausing at each so that its
 * attacking limbs can hit. StartSkill switches the flags and the trail on, and the coroutine does
 * the jumps, switches both off and then reports. It works on copies of the actor, the trail
 * reference and the callback, so it does not touch the skill component.
 */
#include "game/skills/NinjaSkill.h"

#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/skills/SkillTargets.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/GameObject.h"

#include <cmath>

namespace {
void setTrail(const engine::Ref<engine::TrailRenderer>& line, bool on) {
    if (engine::TrailRenderer* t = line.get()) {
        t->setEnabled(on);
        t->emitting = on;
    }
}
void setFlags(const SkillActor& who, bool on) {
    if (FightModifiers* m = who.flags()) m->alwaysAttack = m->noDamage = on;
}
// A uniformly random point inside the unit circle.
engine::Vec2 insideUnitCircle() {
    // The square root spreads the points evenly over the area; a plain random radius would crowd
    // the centre. A draw of 0.25 gives radius 0.5, and that inner circle holds a quarter of the
    // area.
    float r = std::sqrt(engine::Random::range(0.f, 1.f));
    float a = engine::Random::range(0.f, 2.f * engine::math::kPi);
    return {r * std::cos(a), r * std::sin(a)};
}
} // namespace

void teleportFighter(FighterController& fighter, engine::Vec3 point) {
    engine::Rigidbody* body = fighter.rb.get();
    // Must be computed before anything moves. If the body goes from x 1 to x 4, the other
    // rigidbodies shift by 3 as well, which keeps the pose.
    engine::Vec3 offset = point - (body ? body->position() : fighter.transform().position());
    engine::GameObject& root = fighter.redirector ? fighter.redirector->gameObject() : fighter.gameObject();
    for (engine::Rigidbody* r : root.getComponentsInChildren<engine::Rigidbody>(true))
        if (r != body) r->setPosition(r->position() + offset);
    if (body)
        body->setPosition(point);
    else
        fighter.transform().setPosition(point);
}

void NinjaSkill::StartSkill(Callback callback) {
    setFlags(actor(), true);
    setTrail(line, true);
    engine::startFree(run(actor(), line, std::move(callback)));
}

engine::Task<> NinjaSkill::run(SkillActor who, engine::Ref<engine::TrailRenderer> line, Callback callback) {
    for (const engine::Ref<engine::Transform>& root : who.targets()) {
        engine::Transform* r = root.get();
        if (!r || !r->gameObject().activeInHierarchy()) continue;
        Redirector* red = r->gameObject().getComponent<Redirector>();
        // Checked when the enemy's turn comes, so one that died during an earlier stop is passed
        // over.
        if (!red || !red->hitController || red->hitController->dead) continue;
        FighterController* fighter = who.fighter();
        if (!fighter) break; // the player is gone with its scene
        engine::Vec3 at = enemyBody(*r)->position();
        engine::Vec2 c = insideUnitCircle();
        // The random point is laid on the ground plane: x and z move by up to 1 unit, the height
        // stays the enemy's.
        teleportFighter(*fighter, {at.x + c.x, at.y, at.z + c.y});
        co_await engine::waitMilliseconds(500);
    }
    // Also reached through the break above, so the flags are cleared when the fighter is gone.
    setFlags(who, false);
    setTrail(line, false);
    if (callback) callback(false, 0);
}
