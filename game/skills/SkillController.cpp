/*
 * Starts the skill that belongs to the worn skin and records which skins have theirs unlocked. The
 * combat flags are cleared when a controller arrives and when the current one leaves, so a fight
 * does not inherit them. An unlock during a fight also acts on the skill button, where the order
 * of calls matters.
 */
#include "game/skills/SkillController.h"
#include "game/state/FightReport.h"
#include "game/state/StoredNumbers.h"

#include "framework/core/TypeName.h"
#include "game/flow/LevelManager.h"
#include "game/skills/SkillUI.h"
#include "game/state/GameSound.h"
#include "game/state/Session.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <string>
#include <typeinfo>

void SkillController::onAdded() {
    Instance = this;
    FightModifiers::current().clear();
}

void SkillController::onDestroy() {
    // A controller that has already been replaced must not clear the flags of its successor.
    if (Instance.get() != this) return;
    Instance.reset();
    FightModifiers::current().clear();
}

Skill* SkillController::currentSkill() const {
    int id = Session::skinId;
    if (id < 0 || id >= static_cast<int>(skills.size())) return nullptr;
    return skills[static_cast<std::size_t>(id)].get();
}

void SkillController::StartSkill(Skill::Callback callback) {
    if (engine::AudioSource* a = audio.get()) a->play();
    if (Skill* s = currentSkill()) {
        // Skill has virtual methods, so typeid on the object yields the concrete skill's type for
        // the log.
        engine::log::info("skill started: " + Vornkit::demangledTypeName(typeid(*s)));
        FightReport::skillUsed.invoke();
        s->StartSkill(std::move(callback));
    } else if (callback)
        callback(false, 0); // a skin without a skill: the button just cools down again
}

bool SkillController::CheckSkill(int id) {
    return id == 0 || stored::kSkinSkill.readInt(id) == 1;
}

void SkillController::UnlockSkill(int id) {
    engine::Prefs::setInt("SkinSkill" + std::to_string(id), 1);
    bool inFight = LevelManager::gameState == GameState::Game;
    if (SkillUI* ui = SkillUI::Instance.get()) {
        ui->Change(inFight);
        // Only the window goes: the skill starts once, when the player closes the "skill unlocked"
        // pop-up that follows (CloseNeedReward), not now under the paused pop-up as well.
        ui->HideNeedReward();
        // Has to follow Change, which sets the timer back to the full cool-down; in the reverse
        // order the button would have to charge again.
        if (inFight) ui->CompleteTimer();
    }
    GameSound::play(6, 1.f);
}

void grantSkillReward(int skinId) {
    // The unlock comes first because it hides the reward window and lifts its pause. Done after
    // ShowPopUp, it would close the window just opened.
    if (SkillController* c = SkillController::Instance.get()) c->UnlockSkill(skinId);
    if (LevelManager::gameState == GameState::Game)
        if (SkillUI* ui = SkillUI::Instance.get()) ui->ShowPopUp();
}
