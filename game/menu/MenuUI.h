#pragma once
// The main menu and the player's economy (static Main). This is the part the fight needs: the
// money balance, the upgrade levels the hits read, the worn skin, the rewarded-advertisement
// request and its result, the skin-progress step after a win and the punch tutorial hook. The
// menu panels, upgrades, skins and flows are completed with the menu.
#include "game/flow/GameTypes.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <cstdint>

#include "platform/ui/Text.h"

class MenuUI : public engine::Component {
public:
    static inline engine::Ref<MenuUI> Main;

    std::int32_t skinId = 0;
    float upgrade = 0;        // power multiplier 0..1
    float defenceUpgrade = 0; // defence multiplier 0..1
    RewardWait waitReward = RewardWait::Punch;
    engine::Ref<engine::Text> TextMoney;
    // Raised when the punch tutorial is asked for (the menu's flow shows it).
    engine::Event<> punchTutorRequested;

    std::int32_t Money() const { return moneys_; }
    void setMoney(std::int32_t value);
    void AddMoney(std::int32_t mon) { setMoney(moneys_ + mon); }

    // Remembers the purpose and shows a rewarded advertisement for it.
    void ShowReward(RewardWait waiter);
    void OnRewardADResult(bool a_result);
    // Grants the reward of waitReward (the fight's rewards: revive and the money multiplier).
    void GetReward();
    // One step of skin unlock progress after a win.
    void StepProgress();
    void ShowProgress() {}
    void ShowPunchTutor() { punchTutorRequested.invoke(); }
    // The answer to the rate-us window: 1 rates, anything else postpones by a day.
    void RateUs(int type);

    void awake() override;
    void onDestroy() override;

private:
    std::int32_t moneys_ = 0;
};
