/*
 * Finds the running level's enemies and the parts of them that skills act on, and knocks them out.
 */
#include "game/skills/SkillTargets.h"

#include "game/combat/EnemyController.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/flow/Level.h"
#include "platform/scene/GameObject.h"

// Returns a copy, so changes to the level's own list do not disturb a caller's loop.
std::vector<engine::Ref<engine::Transform>> levelEnemies() {
    Level* level = Level::current();
    return level ? level->enemies : std::vector<engine::Ref<engine::Transform>>{};
}

engine::Transform* enemyBody(engine::Transform& root) {
    // A root with fewer than two children counts as its own body.
    return root.childCount() > 1 ? root.child(1) : &root;
}

Redirector* redirectorAbove(engine::Transform& t) {
    for (engine::Transform* at = &t; at; at = at->parent())
        if (Redirector* r = at->gameObject().getComponent<Redirector>()) return r;
    return nullptr;
}

void knockOut(Redirector& enemy) {
    // Init comes before Die, and an enemy already initialised is not initialised again.
    if (EnemyController* e = enemy.enemyController.get())
        if (!e->initialized()) e->Init();
    if (HitControllerUnit* h = enemy.hitController.get()) h->Die();
}
