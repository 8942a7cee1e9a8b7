#include "game/skills/SkillController.h"

#include "game/menu/MenuUI.h"
#include "platform/prefs/Prefs.h"

#include <string>

void SkillController::awake() { Instance = this; }

void SkillController::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

Skill* SkillController::currentSkill() const {
    MenuUI* menu = MenuUI::Main.get();
    int id = menu ? menu->skinId : 0;
    if (id < 0 || id >= static_cast<int>(skills.size())) return nullptr;
    return skills[static_cast<std::size_t>(id)].get();
}

void SkillController::StartSkill(Skill::Callback callback) {
    if (Skill* s = currentSkill())
        s->StartSkill(std::move(callback));
    else if (callback)
        callback(false, 0);
}

bool SkillController::CheckSkill(int id) {
    return id == 0 || engine::Prefs::getInt("SkinSkill" + std::to_string(id), 0) == 1;
}

const SkillController& SkillController::flags() {
    static const SkillController none;
    SkillController* s = Instance.get();
    return s ? *s : none;
}
