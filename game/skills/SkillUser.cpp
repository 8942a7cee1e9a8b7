/*
 * Looks up the fighter, flags and targets of a skill afresh on each call, so a routine holding an
 * actor across a wait gets the present objects or nullptr. The campaign answers start from the
 * main fighter or the live controller, the versus ones from the stored user.
 */
#include "game/skills/SkillUser.h"

#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillTargets.h"

FighterController* SkillActor::fighter() const {
    if (!versus_) return FighterController::Main.get();
    Redirector* r = redirector();
    return r ? r->fighterController.get() : nullptr;
}

Redirector* SkillActor::redirector() const {
    if (!versus_) {
        FighterController* f = FighterController::Main.get();
        return f ? f->redirector.get() : nullptr;
    }
    SkillUser* u = user_.get();
    return u ? u->user() : nullptr;
}

FightModifiers* SkillActor::flags() const {
    if (!versus_) return SkillController::live() ? &FightModifiers::current() : nullptr;
    Redirector* r = redirector();
    return r && r->ownFlags ? &*r->ownFlags : nullptr;
}

std::vector<engine::Ref<engine::Transform>> SkillActor::targets() const {
    if (!versus_) return levelEnemies();
    SkillUser* u = user_.get();
    return u ? u->opponents() : std::vector<engine::Ref<engine::Transform>>{};
}

bool SkillActor::spares(const Redirector* fighter) const {
    SkillUser* u = user_.get();
    // A null fighter gives false, so a body with no redirector above it is not spared.
    return versus_ && fighter && u && u->onUsersSide(*fighter);
}

void SkillActor::mark(int stencil, float width) const {
    if (!versus_) {
        SkillController::playerOutline.invoke(stencil, width);
        return;
    }
    // A user that has gone is skipped, so an end step may call this after any wait.
    if (SkillUser* u = user_.get()) u->markUser(stencil, width);
}
