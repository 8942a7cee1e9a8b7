#include "game/menu/MenuUI.h"

#include "adapters/AdsManager.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RateUsClock.h"
#include "platform/services/Haptics.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

#include <string>

void MenuUI::awake() {
    Main = this;
    skinId = engine::Prefs::getInt("SkinId", 0);
    upgrade = engine::Prefs::getFloat("PowerMultiple", 0.f);
    defenceUpgrade = engine::Prefs::getFloat("DefenceMultiple", 0.f);
    setMoney(engine::Prefs::getInt("Money", 0));
    engine::Haptics::setEnabled(engine::Prefs::getInt("vibro", 0) == 0);
}

void MenuUI::onDestroy() {
    if (Main.get() == this) Main.reset();
}

void MenuUI::setMoney(std::int32_t value) {
    moneys_ = value;
    if (engine::Text* t = TextMoney.get()) t->setText(std::to_string(value));
    engine::Prefs::setInt("Money", value);
}

void MenuUI::ShowReward(RewardWait waiter) {
    waitReward = waiter;
    AdsManager::ShowRewardedWithSubstitution(
        &gameObject(), [self = engine::Ref<MenuUI>(this)](bool ok) {
            if (MenuUI* m = self.get()) m->OnRewardADResult(ok);
        },
        std::string(toString(waiter)));
}

void MenuUI::OnRewardADResult(bool a_result) {
    if (a_result) GetReward();
}

void MenuUI::GetReward() {
    switch (waitReward) {
    case RewardWait::Revive:
        if (LevelManager* m = LevelManager::Main.get()) m->RestartWithPowerUp();
        break;
    case RewardWait::xMoney:
        if (ClaimUI* c = ClaimUI::Instance.get()) c->GetReward();
        break;
    default: break; // the menu's own rewards
    }
}

void MenuUI::RateUs(int type) {
    engine::Prefs::setInt("RateUs", type == 1 ? 1 : -1);
    if (type != 1) {
        constexpr long long kTicksPerDay = 864000000000LL;
        engine::Prefs::setString("RateUsNext", std::to_string(RateUsClock::nowTicks() + kTicksPerDay));
    }
    LevelManager* m = LevelManager::Main.get();
    if (!m) return;
    if (engine::GameObject* w = m->rateUs.get()) w->setActive(false);
    m->NextFinish();
}

void MenuUI::StepProgress() { LevelManager::showProgress = true; }
