#pragma once
// The main menu (static Main): it shows the player's economy (the Economy model: money balance,
// power and defence upgrades, punch boost) and sells its upgrades and the punch-boost offer; it
// keeps the unlock progress of the skins, shows every rewarded advertisement and grants its
// reward, holds the sound and vibration switches, the rate-us answer and the privacy link; and it
// runs the menu's panel switching and timed flows (skin browsing, the progress display after a
// win, the rewarded unlock, the start of play, the punch tutorial). When it is created it loads
// the economy from the preference store; the panel references are set by the menu builder.
#include "game/menu/MenuTexts.h"
#include "game/menu/SkinEvents.h"
#include "game/state/Economy.h"
#include "game/state/GameTypes.h"
#include "game/state/Session.h"
#include "platform/animation/LegacyAnimation.h"
#include "platform/core/Engine.h"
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
    static inline engine::PerEngine<engine::Ref<MenuUI>> Main;
    // Raised with a skin index whenever the menu shows another skin (lives for the process).
    static inline engine::EngineEvent<int>& OnSwitchSkin = SkinEvents::OnSwitchSkin;
    // The skin whose unlock progress is being shown.
    static inline engine::PerEngine<std::int32_t> showSkinProg{0};
    // The publisher's privacy-policy page (a setting).
    static inline const std::string privacyUrl = "https://tumblefist.game/privacy";
    static constexpr const char* kStoreUrl = "market://details?id=tumblefist.game";
    // Three days: how long a postponed rate-us prompt waits.
    static constexpr long long kRateUsDelaySeconds = 259200;
    // The punch tutorial's pause (engine::Time::pause) and how long it stays before a tap closes it.
    static constexpr const char* kTutorPause = "punch tutorial";
    static constexpr int kTutorReadMs = 800;

    // --- the economy and the worn skin, as views onto their models ---
    std::int32_t& skinId = Session::skinId;
    float& upgrade = Economy::main().upgrade;                          // power multiplier 0..1
    float& defenceUpgrade = Economy::main().defenceUpgrade;            // defence multiplier 0..1
    std::int32_t& needMoney = Economy::main().needMoney;               // price of the next power upgrade
    std::int32_t& needMoneyDefence = Economy::main().needMoneyDefence; // price of the next defence upgrade
    float& newUpgrade = Economy::main().newUpgrade; // multiplier after the step being bought, unclamped
    RewardWait waitReward = RewardWait::Punch;
    bool stopMove = false;
    std::vector<std::string> skillTexts;       // hint of each skin's special skill
    std::vector<menu_text::Sid> skillTextSids; // their string ids, where they come from the table

    // --- labels, badges and switches ---
    engine::Ref<engine::Text> TextMoney;
    engine::Ref<engine::Text> powerLevelText, defLvlText;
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
    // How to play, shown with the tap-to-start hint on the first level.
    engine::Ref<engine::GameObject> howToPlay;
    // The stars over the player's head: one more lights with every upgrade bought.
    engine::Ref<HeadStars> headStars;

    // --- money ---
    std::int32_t Money() const { return Economy::main().Money(); }
    void setMoney(std::int32_t value) { Economy::main().setMoney(value); }
    void AddMoney(std::int32_t mon) { Economy::main().AddMoney(mon); }

    // --- upgrades ---
    void Upgrade();
    void UpgradeDefence();
    void UpgradePower();
    void DefenceUpgrade();
    void UpdateUpgradeButtons();
    static std::int32_t priceFor(float m) { return Economy::priceFor(m); }
    static std::int32_t levelFor(float m) { return Economy::levelFor(m); }
    static bool atCap(float m) { return Economy::atCap(m); }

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
    void AddPunches();
    static int GetCountPunch() { return Economy::GetCountPunch(); }

    // --- skins ---
    // One step of skin unlock progress after a win.
    void StepProgress();
    static float skinProgress(int skin);
    static bool skinUnlocked(int skin) { return skin == 0 || skinProgress(skin) == 1.f; }

    // --- switches, rate-us, privacy ---
    void ToggleVibro();
    void ToggleSound();
    void RenewSoundAndVibro();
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
    // The skin the skill panel is about: the one the progress display shows, else the worn one.
    int skillPanelSkin() const;
    void ShowProgress();
    void UnlockSkin();
    void Play();
    void ShowPunchTutor();

    void onAdded() override; // publishes Main

    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    // Sets every text the menu builds from numbers and string ids again, in the current language.
    void refreshTexts();
    engine::EventHandle textsHandle_ = 0;
    bool listeningToTexts_ = false;
    engine::Task<> showProgressRoutine();
    engine::Task<> unlockSkinRoutine();
    engine::Task<> playRoutine();
    engine::Task<> punchTutorRoutine();
    void showUnlockedSet();
    void showUpgradeStep(float multiplier, std::int32_t price, engine::Text* priceText, engine::Text* adsText,
                         engine::Text* levelText);
    void showPrice(engine::Text* priceText, engine::Text* adsText, float multiplier, std::int32_t price);
    // The balance changed: the money label and the upgrade buttons follow.
    void showMoney();

    std::vector<engine::EventHandle> hooks_; // subscriptions to the flow's and the economy's events
    bool hooked_ = false;
};
