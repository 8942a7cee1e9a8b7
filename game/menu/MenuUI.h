#pragma once
// The main menu and the player's economy (static Main): the money balance, the power and defence
// upgrades, the punch-boost offer, the unlock progress of the skins, every rewarded advertisement
// and its reward, the sound and vibration switches, the rate-us answer and the privacy link; and
// the menu's panel switching and timed flows (skin browsing, the progress display after a win,
// the rewarded unlock, the start of play, the punch tutorial). Everything it shows is rebuilt
// from the preference store when it is created; the panel references are set by the menu builder.
#include "game/flow/GameTypes.h"
#include "game/menu/SkinEvents.h"
#include "platform/animation/LegacyAnimation.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>
#include <vector>

class HeadStars;

class MenuUI : public engine::Component {
  public:
    static inline engine::Ref<MenuUI> Main;
    // Raised with a skin index whenever the menu shows another skin (lives for the process).
    static inline engine::Event<int>& OnSwitchSkin = SkinEvents::OnSwitchSkin;
    // The skin whose unlock progress is being shown.
    static inline std::int32_t showSkinProg = 0;
    // The publisher's privacy-policy page (a setting).
    static inline std::string privacyUrl = "https://tumblefist.game/privacy";
    static constexpr const char* kStoreUrl = "market://details?id=tumblefist.game";
    // Three days: how long a postponed rate-us prompt waits.
    static constexpr long long kRateUsDelaySeconds = 259200;

    // --- economy ---
    std::int32_t skinId = 0;
    float upgrade = 0;                  // power multiplier 0..1
    float defenceUpgrade = 0;           // defence multiplier 0..1
    std::int32_t needMoney = 10;        // price of the next power upgrade
    std::int32_t needmoneyDefence = 10; // price of the next defence upgrade
    float newUpgrade = 0;               // multiplier after the step being bought, unclamped
    RewardWait waitReward = RewardWait::Punch;
    bool stopMove = false;
    std::vector<std::string> skillTexts; // hint of each skin's special skill

    // --- labels, badges and switches ---
    engine::Ref<engine::Text> TextMoney;
    engine::Ref<engine::Text> powerLevelText, defLvlvText;
    engine::Ref<engine::Text> textMoneyPower, textMoneyDefence;
    engine::Ref<engine::GameObject> powerAdsBut, defAdsBut;
    engine::Ref<engine::Text> powerAdsText, defAdsText;
    engine::Ref<engine::LegacyAnimation> powerAnim, defAnim;
    engine::Ref<engine::Text> punchCount;
    engine::Ref<engine::GameObject> punchAddBut;
    engine::Ref<engine::Button> powerBut;
    engine::Ref<engine::GameObject> vibroCross, soundCross;
    engine::Ref<engine::Button> unlockBut;
    // Raised after the skill reward is granted (the skill window closes).
    engine::Event<> closeWindowSkill;

    // --- panels ---
    std::vector<engine::Ref<engine::GameObject>> skillsObj; // one picture per skin
    engine::Ref<engine::LegacyAnimation> superPowerAnim;
    engine::Ref<engine::GameObject> skillObj, unlockSkillObj, closeAddBut;
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::GameObject> bossLevel;
    engine::Ref<engine::GameObject> powerUpObj, defenceUpObj, punchButton, startButtonObj;
    engine::Ref<engine::GameObject> progressBar, upgradeButtonObj;
    engine::Ref<engine::Image> progressFill;
    engine::Ref<engine::GameObject> leftBut, rightBut, skipBut, lockedButton;
    engine::Ref<engine::GameObject> tutorUI, tutPunch;
    // The stars over the player's head: one more lights with every upgrade bought.
    engine::Ref<HeadStars> headStars;

    // --- money ---
    std::int32_t Money() const { return moneys_; }
    void setMoney(std::int32_t value);
    void AddMoney(std::int32_t mon) { setMoney(moneys_ + mon); }

    // --- upgrades ---
    void Upgrade();
    void UpgradeDefence();
    void UpgradePower();
    void DefenceUpgrade();
    void UpdateUpgradeButtons();
    // Price of the step after multiplier m: round((2m + 0.1) * 100), halves to even.
    static std::int32_t priceFor(float m);
    // Level shown for multiplier m: round(m * 10).
    static std::int32_t levelFor(float m);
    // True once the multiplier has reached 1.0: the button shows "MAX" and sells nothing.
    static bool atCap(float m) { return m >= 1.f; }

    // --- rewarded advertisements ---
    void PunchReward() { ShowReward(RewardWait::Punch); }
    void SkillReward() { ShowReward(RewardWait::Skill); }
    void UnlockButtonUI() { ShowReward(RewardWait::Unlock); }
    void ReviveReward() { ShowReward(RewardWait::Revive); }
    // Remembers the purpose and shows a rewarded advertisement for it.
    void ShowReward(RewardWait waiter);
    void OnRewardADResult(bool a_result);
    // Grants the reward of waitReward.
    void GetReward();
    void RewardLoaded();

    // --- punch boost ---
    void InitPunch();
    void AddPucnhes();
    static int GetCountPunch();

    // --- skins ---
    // One step of skin unlock progress after a win.
    void StepProgress();
    static float skinProgress(int skin);
    static bool skinUnlocked(int skin) { return skin == 0 || skinProgress(skin) == 1.f; }

    // --- switches, rate-us, privacy ---
    void ToggleVibro();
    void ToggleSound();
    void RenewSoundAndVobro();
    // The answer to the rate-us window: 1 rates, anything else postpones by three days.
    void RateUs(int type);
    void OnPrivacyClick();

    // --- flows ---
    // Shows the panels for skinId (raising OnSwitchSkin unless skipAnim); `right` has no effect.
    void Move(bool right, bool skipAnim);
    void Right();
    void Left();
    void SkipSkin();
    void ChangeSuperPower();
    void ShowProgress();
    void UnlockSkin();
    void Play();
    void ShowPunchTutor();

    void onAdded() override; // publishes Main

    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    engine::Task<> showProgressRoutine();
    engine::Task<> unlockSkinRoutine();
    engine::Task<> playRoutine();
    engine::Task<> punchTutorRoutine();
    void showUnlockedSet();
    void applyUpgradeStep(float& multiplier, const char* key, std::int32_t& price, engine::Text* priceText,
                          engine::Text* adsText, engine::Text* levelText);
    void showPrice(engine::Text* priceText, engine::Text* adsText, float multiplier, std::int32_t price);

    std::int32_t moneys_ = 0;
};
