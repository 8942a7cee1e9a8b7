/*
 * Runs the fight of one level: it pairs fighters with targets, removes those that fall and reports
 * the win. ensurePopulated builds the characters, start marks the teams, and InitEnemies hands out
 * the first targets; after that update checks the enemies and sends the fallen to KillEnemy. The
 * target rules share the static flag FighterController::haveTarget, which says that an enemy has
 * already claimed the player. In the two team-like modes update waits for InitEnemies.
 */
#include "game/flow/Level.h"
#include "game/state/FightReport.h"

#include "game/combat/HitEffects.h"

#include "game/combat/EnemyController.h"
#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/flow/LevelManager.h"
#include "game/state/Economy.h"
#include "platform/scene/GameObject.h"

namespace {
Redirector* playerRoot() {
    FighterController* f = FighterController::Main.get();
    return f ? f->redirector.get() : nullptr;
}
bool activeCharacter(Redirector* r) {
    return r && r->gameObject().activeInHierarchy();
}
bool hasNoTarget(Redirector* r) {
    EnemyController* e = r->enemyController.get();
    return !e || !e->target;
}
} // namespace

Level* Level::current() {
    LevelManager* m = LevelManager::Main.get();
    return m ? m->CurrentLevel() : nullptr;
}

// The builder is moved out and the member cleared before the call, so a second call, even one made
// from inside the builder, builds nothing twice. The explicit null is needed because a moved-from
// std::function has an unspecified value.
void Level::ensurePopulated() {
    if (!populate) return;
    auto build = std::move(populate);
    populate = nullptr;
    build(*this);
}

void Level::start() {
    OnLevelLoaded.invoke();
    PreInitCommands();
}

// Outline numbers count only the teams that are not the player's, without gaps: with three teams
// and playerCommandId 1, team 0 gets outline 1 and team 2 gets outline 2.
void Level::PreInitCommands() {
    if (type != LevelType::Command) return;
    int outline = 1;
    for (int i = 0; i < static_cast<int>(enemiesControls.size()); ++i) {
        if (i == playerCommandId) continue;
        for (const auto& member : enemiesControls[static_cast<std::size_t>(i)].controllers)
            if (Redirector* r = member.get()) r->Outline(outline);
        ++outline;
    }
    // An id outside the list means that no team is the player's; the loop above has then outlined
    // every team and none changes its skin.
    if (playerCommandId < 0 || playerCommandId >= static_cast<int>(enemiesControls.size())) return;
    for (const auto& member : enemiesControls[static_cast<std::size_t>(playerCommandId)].controllers) {
        Redirector* r = member.get();
        if (!r) continue;
        r->ChangeSkin();
        if (engine::Transform* body = r->bodyTransform()) body->gameObject().setTag("Untagged");
    }
}

void Level::InitEnemies() {
    if (hasInit) return;
    hasInit = true;
    if (type == LevelType::Simple) return;
    for (int i = 0; i < static_cast<int>(enemiesControls.size()); ++i) {
        for (const auto& member : enemiesControls[static_cast<std::size_t>(i)].controllers) {
            Redirector* red = member.get();
            if (!red) continue;
            if (EnemyController* e = red->enemyController.get()) {
                // An enemy may already have a target here, because an earlier one in this loop was
                // paired with it. That pairing is kept.
                if (!e->target)
                    e->Init(GetTarget(red));
                else
                    e->Init();
            }
            red->idCommand = i;
        }
    }
}

// In the two non-Simple modes the first eligible caller claims the player by setting haveTarget;
// later callers are matched with other characters until the flag is cleared by a knock-off or the
// level's end. The player is also the fallback when no other character can be found, except for
// IsNarutoSkill characters and the player's own team, which may get nullptr.
Redirector* Level::GetTarget(Redirector* red) {
    if (!red) return nullptr;
    switch (type) {
    case LevelType::Simple:
        return red->IsNarutoSkill ? Naruto() : playerRoot();
    case LevelType::EverythingToEverything: {
        if (!FighterController::haveTarget && !red->IsNarutoSkill) {
            FighterController::haveTarget = true;
            return playerRoot();
        }
        if (Redirector* other = GetAvailableRandomEnemies(red)) return other;
        return red->IsNarutoSkill ? nullptr : playerRoot();
    }
    case LevelType::Command:
        if (!FighterController::haveTarget && red->idCommand != playerCommandId) {
            FighterController::haveTarget = true;
            return playerRoot();
        }
        return GetRandomInCommandEnemies(red);
    }
    return nullptr;
}

// Searches the first team in list order, not at random. The first pass looks for an active member
// without a target and points it back at the caller, so the two fight each other; the second
// accepts an active member that is already busy and leaves its target alone.
Redirector* Level::GetAvailableRandomEnemies(Redirector* red) {
    if (enemiesControls.empty()) return nullptr;
    const auto& team = enemiesControls.front().controllers;
    for (const auto& member : team) {
        Redirector* m = member.get();
        if (m && m != red && activeCharacter(m) && hasNoTarget(m)) {
            if (EnemyController* e = m->enemyController.get()) e->target = red;
            return m;
        }
    }
    for (const auto& member : team) {
        Redirector* m = member.get();
        if (m && m != red && activeCharacter(m)) return m;
    }
    return nullptr;
}

// Same pairing as above, but across every team except the caller's. When no opponent is free, a
// character outside the player's team turns to the player, while a team mate shares an opponent
// who is already busy, or gets nullptr when none is active.
Redirector* Level::GetRandomInCommandEnemies(Redirector* red) {
    for (int i = 0; i < static_cast<int>(enemiesControls.size()); ++i) {
        if (i == red->idCommand) continue;
        for (const auto& member : enemiesControls[static_cast<std::size_t>(i)].controllers) {
            Redirector* m = member.get();
            if (m && m != red && activeCharacter(m) && hasNoTarget(m)) {
                if (EnemyController* e = m->enemyController.get()) e->target = red;
                return m;
            }
        }
    }
    if (red->idCommand != playerCommandId) return playerRoot();
    for (int i = 0; i < static_cast<int>(enemiesControls.size()); ++i) {
        if (i == red->idCommand) continue;
        for (const auto& member : enemiesControls[static_cast<std::size_t>(i)].controllers) {
            Redirector* m = member.get();
            if (m && m != red && activeCharacter(m)) return m;
        }
    }
    return nullptr;
}

// Returns the first enemy in list order that is still active, so the answer moves down the list as
// enemies are knocked off.
Redirector* Level::Naruto() {
    for (const auto& t : enemies) {
        engine::Transform* tr = t.get();
        if (tr && tr->gameObject().activeInHierarchy())
            if (Redirector* r = tr->gameObject().getComponent<Redirector>()) return r;
    }
    return nullptr;
}

void Level::update() {
    // Command levels compare idCommand below, and InitEnemies is what writes it, so the win check
    // must not run before that.
    if (type != LevelType::Simple && !hasInit) return;
    bool opponentLeft = false;
    for (const auto& t : enemies) {
        engine::Transform* tr = t.get();
        if (!tr) continue;
        Redirector* red = tr->gameObject().getComponent<Redirector>();
        if (!red) continue;
        engine::Transform* hip = red->hip();
        bool fell = hip && hip->position().y < LevelManager::kFallHeight;
        // A body whose simulation has broken down cannot fight on: it leaves as if it had fallen.
        bool broken = red->hasNonFiniteState();
        if (fell || broken) {
            if (broken && tr->gameObject().activeSelf()) red->reportNonFinite();
            // An enemy removed here does not count as an opponent left, so knocking off the last
            // one finishes the level in the same pass. In Command levels the player's team mates
            // never count, and the level is won while they still stand.
            KillEnemy(red);
        } else if (tr->gameObject().activeSelf() &&
                   (type != LevelType::Command || red->idCommand != playerCommandId)) {
            opponentLeft = true;
        }
    }
    if (!opponentLeft) {
        FighterController::haveTarget = false;
        if (LevelManager* m = LevelManager::Main.get()) m->FinishLevel();
        // Switching the component off keeps FinishLevel from being called again on later frames.
        setEnabled(false);
    }
}

void Level::KillEnemy(Redirector* red) {
    // The active check makes removal and payment happen once per enemy: update still finds the
    // fallen body below the limit on later frames, but it is inactive by then.
    if (!red || !red->gameObject().activeSelf()) return;
    engine::Transform* hip = red->hip();
    engine::Vec3 where = hip ? hip->position() : red->transform().position();
    // Must come before the new target is chosen below, since the searches skip inactive characters
    // and could otherwise hand back the one just removed.
    red->gameObject().setActive(false);
    if (EnemyController* e = red->enemyController.get()) {
        if (Redirector* target = e->target.get()) {
            if (target == playerRoot()) {
                // Frees the claim on the player, so the next character that asks GetTarget may
                // take it.
                FighterController::haveTarget = false;
            } else if (EnemyController* te = target->enemyController.get()) {
                te->target = GetTarget(target);
            }
        }
    }
    if (LevelManager* m = LevelManager::Main.get())
        if (m->moneyPart) m->moneyPart.instantiate(where, engine::math::identity());
    HitEffects::showKnockOff(where);
    Economy::main().AddMoney(moneyPerKill);
    // Running total for this level, which the level manager passes to the claim screen: three
    // knock-offs at 10 each make 30.
    moneyPlaced += moneyPerKill;
    FightReport::enemyKnockedOff.invoke();
}
