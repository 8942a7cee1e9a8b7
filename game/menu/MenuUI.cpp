#include "game/menu/MenuUI.h"
#include "game/state/StoredNumbers.h"

#include "adapters/AdsManager.h"
#include "framework/core/Utils.h"
#include "framework/ui/Locale.h"
#include "game/combat/FighterController.h"
#include "game/combat/PunchTutorTrigger.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/menu/HeadStars.h"
#include "game/menu/MenuTexts.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/PrefsDateTime.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUI.h"
#include "game/state/GameSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/services/Haptics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// These three helpers skip an unset reference, so a menu built without some part still runs.
void setShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->setActive(shown);
}

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->setText(text);
}

void setFill(const engine::Ref<engine::Image>& image, float amount) {
    if (engine::Image* i = image.get()) i->setFillAmount(amount);
}

// Builds the stored key of one skin: "SkinSkill" and 3 give "SkinSkill3".
std::string skinKey(const char* prefix, int skin) {
    return prefix + std::to_string(skin);
}

// A first touch or click, or the punch button on the keyboard or gamepad.
bool tappedThisFrame() {
    return engine::Input::getMouseButtonDown(0) || engine::Input::getButtonDown("Fire1");
}

} // namespace

// ---------------------------------------------------------------- creation

void MenuUI::onAdded() {
    Main = this;
    engine::Ref<MenuUI> self(this);
    // The order matters: onDestroy unsubscribes by index, so a hook added or moved here has to be
    // matched there. The callbacks hold a Ref and test it instead of capturing `this`.
    hooks_ = {
        Economy::main().moneyChanged.subscribe([self] {
            if (MenuUI* m = self.get()) m->showMoney();
        }),
        LevelManager::rewardRequested.subscribe([self](RewardWait wait) {
            if (MenuUI* m = self.get()) m->ShowReward(wait);
        }),
        LevelManager::levelSelected.subscribe([self] {
            if (MenuUI* m = self.get(); m && LevelManager::showProgress) m->ShowProgress();
        }),
        LevelManager::levelWon.subscribe([self] {
            if (MenuUI* m = self.get()) m->StepProgress();
        }),
        PunchTutorTrigger::tutorRequested.subscribe([self] {
            if (MenuUI* m = self.get()) m->ShowPunchTutor();
        }),
    };
    hooked_ = true;
}

void MenuUI::awake() {
    skinId = stored::kSkinId.readInt();
    if (skinId >= NewSkinChanger::SkinCount()) skinId = 0; // a skin this build does not have
    Economy::main().load();
    InitPunch();
    refreshTexts();
    engine::Ref<MenuUI> self(this);
    textsHandle_ = Vornkit::Locale::TextsChanged.subscribe([self] {
        if (MenuUI* m = self.get()) m->refreshTexts();
    });
    listeningToTexts_ = true;
    setMoney(Money());
    RenewSoundAndVibro();
}

// A pending progress display takes the place of the normal layout. Otherwise Move runs with
// skipAnim, which lays out the panels without announcing a skin switch.
void MenuUI::start() {
    if (LevelManager::showProgress)
        ShowProgress();
    else
        Move(false, true);
    LevelManager* manager = LevelManager::Main.get();
    Level* level = manager ? manager->CurrentLevel() : nullptr;
    setShown(bossLevel, level && level->isBossLevel);
}

void MenuUI::onDestroy() {
    engine::Time::resume(kTutorPause); // a tutorial cut short by a reload holds nothing
    if (listeningToTexts_) Vornkit::Locale::TextsChanged.unsubscribe(textsHandle_);
    listeningToTexts_ = false;
    if (hooked_) {
        Economy::main().moneyChanged.unsubscribe(hooks_[0]);
        LevelManager::rewardRequested.unsubscribe(hooks_[1]);
        LevelManager::levelSelected.unsubscribe(hooks_[2]);
        LevelManager::levelWon.unsubscribe(hooks_[3]);
        PunchTutorTrigger::tutorRequested.unsubscribe(hooks_[4]);
        hooked_ = false;
    }
    if (Main.get() != this) return;
    Main.reset();
    skinId = 0; // without a menu the fight wears skin 0
}

void MenuUI::refreshTexts() {
    setText(powerLevelText, std::to_string(levelFor(upgrade)) + menu_text::tr(menu_text::kLvl));
    setText(defLvlText, std::to_string(levelFor(defenceUpgrade)) + menu_text::tr(menu_text::kLvl));
    showPrice(textMoneyPower.get(), powerAdsText.get(), upgrade, needMoney);
    showPrice(textMoneyDefence.get(), defAdsText.get(), defenceUpgrade, needMoneyDefence);
    int remaining = engine::Prefs::getInt("PunchCount", 0);
    setText(punchCount, remaining <= 0 ? menu_text::tr(menu_text::kForRounds, GetCountPunch())
                                       : menu_text::tr(menu_text::kRemaining, remaining));
    engine::Text* hint = hintText.get();
    for (std::size_t i = 0; i < skillTexts.size() && i < skillTextSids.size(); ++i) {
        if (!skillTextSids[i].id || !*skillTextSids[i].id) continue;
        std::string now = menu_text::tr(skillTextSids[i]);
        if (hint && hint->text == skillTexts[i]) hint->setText(now);
        skillTexts[i] = now;
    }
}

// ---------------------------------------------------------------- money and upgrades

void MenuUI::showMoney() {
    UpdateUpgradeButtons();
    setText(TextMoney, std::to_string(Money()));
}

// At the cap both labels read MAX instead of a price. A null label is skipped, which lets a caller
// refresh just one of the two.
void MenuUI::showPrice(engine::Text* priceText, engine::Text* adsText, float multiplier, std::int32_t price) {
    std::string shown = atCap(multiplier) ? menu_text::tr(menu_text::kMax) : std::to_string(price);
    if (priceText) priceText->setText(shown);
    if (adsText) adsText->setText(shown);
}

void MenuUI::UpdateUpgradeButtons() {
    // A maxed upgrade sells nothing: no advertisement badge and no "buy me" jump.
    const std::int32_t money = Money();
    bool powerShort = money < needMoney && !atCap(upgrade);
    bool defenceShort = money < needMoneyDefence && !atCap(defenceUpgrade);
    setShown(powerAdsBut, powerShort);
    setShown(defAdsBut, defenceShort);
    auto animate = [](const engine::Ref<engine::LegacyAnimation>& anim, bool jump) {
        engine::LegacyAnimation* a = anim.get();
        if (!a) return;
        if (!jump)
            a->stop();
        else if (!a->isPlaying("jumpButton"))
            a->play("jumpButton");
    };
    animate(powerAnim, money >= needMoney && !atCap(upgrade));
    animate(defAnim, money >= needMoneyDefence && !atCap(defenceUpgrade));
    showPrice(nullptr, powerAdsText.get(), upgrade, needMoney);
    showPrice(nullptr, defAdsText.get(), defenceUpgrade, needMoneyDefence);
}

void MenuUI::Upgrade() {
    if (atCap(upgrade)) return; // nothing left to buy: neither money nor an advertisement is taken
    // Too little money turns the press into an advertisement offer. If that succeeds, GetReward
    // calls UpgradePower directly and nothing is charged.
    if (Money() < needMoney) {
        ShowReward(RewardWait::PowerUpgrade);
        return;
    }
    // The step is stored before the money is taken: a crash between the two writes may give an
    // upgrade for free but never takes money for nothing.
    const std::int32_t price = needMoney;
    // The price was copied beforehand because the step can change needMoney, and the charge must
    // be the amount the balance was checked against.
    UpgradePower();
    setMoney(Money() - price);
}

void MenuUI::UpgradeDefence() {
    if (atCap(defenceUpgrade)) return;
    if (Money() < needMoneyDefence) {
        ShowReward(RewardWait::DefenceUpgrade);
        return;
    }
    const std::int32_t price = needMoneyDefence; // stored step first, as above
    DefenceUpgrade();
    setMoney(Money() - price);
}

// Shared end of the paid and the rewarded upgrade. It runs after Economy has made the step, so
// `multiplier` and `price` are already the new values. It takes no money itself; the paid path
// does that after it returns.
void MenuUI::showUpgradeStep(float multiplier, std::int32_t price, engine::Text* priceText,
                             engine::Text* adsText, engine::Text* levelText) {
    showPrice(priceText, adsText, multiplier, price);
    if (levelText) levelText->setText(std::to_string(levelFor(multiplier)) + menu_text::tr(menu_text::kLvl));
    setMoney(Money());
    GameSound::play(4, 1.f);
    if (HeadStars* stars = headStars.get()) stars->UpgradeMe();
}

void MenuUI::UpgradePower() {
    Economy::main().stepPower();
    showUpgradeStep(upgrade, needMoney, textMoneyPower.get(), powerAdsText.get(), powerLevelText.get());
}

void MenuUI::DefenceUpgrade() {
    Economy::main().stepDefence();
    showUpgradeStep(defenceUpgrade, needMoneyDefence, textMoneyDefence.get(), defAdsText.get(),
                    defLvlText.get());
}

// ---------------------------------------------------------------- rewarded advertisements

void MenuUI::ShowReward(RewardWait waiter) {
    // The result callback only says whether the advertisement succeeded, so the reason has to be
    // kept here for GetReward.
    waitReward = waiter;
    AdsManager::ShowRewardedWithSubstitution(
        &gameObject(),
        [self = engine::Ref<MenuUI>(this)](bool ok) {
            if (MenuUI* m = self.get()) m->OnRewardADResult(ok);
        },
        std::string(toString(waiter)));
}

// A failed advertisement changes nothing: no reward, no money taken.
void MenuUI::OnRewardADResult(bool a_result) {
    if (a_result) GetReward();
}

void MenuUI::GetReward() {
    switch (waitReward) {
    case RewardWait::Punch:
        AddPunches();
        break;
    case RewardWait::Revive:
        if (LevelManager* m = LevelManager::Main.get()) m->RestartWithPowerUp();
        break;
    case RewardWait::Unlock:
        UnlockSkin();
        break;
    case RewardWait::xMoney:
        if (ClaimUI* c = ClaimUI::Instance.get()) c->GetReward();
        break;
    case RewardWait::Skill:
        if (SkillController* s = SkillController::Instance.get())
            s->UnlockSkill(skillPanelSkin());
        else
            engine::Prefs::setInt(skinKey("SkinSkill", skillPanelSkin()), 1);
        ChangeSuperPower();
        closeWindowSkill.invoke();
        if (LevelManager::gameState == GameState::Game)
            if (SkillUI* ui = SkillUI::Instance.get()) ui->ShowPopUp();
        break;
    case RewardWait::PowerUpgrade:
        UpgradePower();
        break;
    case RewardWait::DefenceUpgrade:
        DefenceUpgrade();
        break;
    }
}

void MenuUI::RewardLoaded() {
    if (engine::Button* b = unlockBut.get()) b->interactable = true;
}

// ---------------------------------------------------------------- punch boost

void MenuUI::InitPunch() {
    int remaining = stored::kPunchCount.readInt();
    if (remaining <= 0) {
        if (engine::Button* b = powerBut.get()) b->interactable = true;
        setText(punchCount, menu_text::tr(menu_text::kForRounds, GetCountPunch()));
        setShown(punchAddBut, true);
    } else {
        setShown(punchAddBut, false);
        setText(punchCount, menu_text::tr(menu_text::kRemaining, remaining));
        if (engine::Button* b = powerBut.get()) b->interactable = false;
    }
}

void MenuUI::AddPunches() {
    if (engine::Button* b = powerBut.get()) b->interactable = false;
    int count = GetCountPunch();
    engine::Prefs::setInt("PunchCount", count);
    setText(punchCount, menu_text::tr(menu_text::kRemaining, count));
    LevelManager::powerUpRestart = true;
    setShown(punchAddBut, false);
    if (FighterController* f = FighterController::Main.get()) f->AddPunches();
    LevelManager::punchIgnoreCount = 0;
}

// ---------------------------------------------------------------- skin progress

float MenuUI::skinProgress(int skin) {
    return stored::kSkinProgress.readFloat(skin);
}

// Each win advances one skin: the lowest id from 1 up that is not finished. Skin 0 is left out.
// When all are finished, nothing is stored and no progress display is requested.
void MenuUI::StepProgress() {
    int count = NewSkinChanger::SkinCount();
    for (int i = 1; i < count; ++i) {
        float value = skinProgress(i);
        // The exact comparison works because the clamp below and UnlockSkin both store exactly 1.
        if (value == 1.f) continue;
        showSkinProg = i;
        LevelManager::showProgress = true;
        // Skin 1 needs two wins (0.5, 1). The others need three: 0.34, 0.68, then 1.02, which the
        // clamp cuts to 1.
        float step = i == 1 ? 0.5f : 0.34f;
        engine::Prefs::setFloat(skinKey("Skin", i), std::clamp(value + step, 0.f, 1.f));
        return;
    }
}

// ---------------------------------------------------------------- switches, rate-us, privacy

void MenuUI::RenewSoundAndVibro() {
    int vibro = stored::kVibro.readInt();
    int muted = stored::kSoundOn.readInt();
    engine::Haptics::setEnabled(vibro == 0);
    setShown(vibroCross, vibro == 1);
    engine::AudioListener::setVolume(static_cast<float>(1 - muted));
    setShown(soundCross, muted == 1);
}

void MenuUI::ToggleVibro() {
    engine::Prefs::setInt("vibro", stored::kVibro.readInt() == 0 ? 1 : 0);
    RenewSoundAndVibro();
}

void MenuUI::ToggleSound() {
    engine::Prefs::setInt("soundOn", stored::kSoundOn.readInt() == 0 ? 1 : 0);
    RenewSoundAndVibro();
}

// Type 1 opens the store and records 1. Any other answer records -1 and the time of the next
// request, kRateUsDelaySeconds from now.
void MenuUI::RateUs(int type) {
    if (type == 1) {
        engine::Prefs::setInt("RateUs", 1);
        Vornkit::Utils::OpenURL(kStoreUrl);
    } else {
        PrefsDateTime::SetDateTime(
            "RateUsNext", Vornkit::DateTime::Now().AddSeconds(static_cast<double>(kRateUsDelaySeconds)));
        engine::Prefs::setInt("RateUs", -1);
    }
    LevelManager* m = LevelManager::Main.get();
    if (!m) return;
    if (engine::GameObject* w = m->rateUs.get()) w->setActive(false);
    // The level's ending waits behind the rating panel, so both answers have to carry it on.
    m->NextFinish();
}

void MenuUI::OnPrivacyClick() {
    Vornkit::Utils::OpenURL(privacyUrl);
}

// ---------------------------------------------------------------- panel switching

void MenuUI::Move(bool /*right*/, bool skipAnim) {
    // Left and Right return early while this is set, so a listener of OnSwitchSkin cannot start
    // another step in the middle of the layout.
    stopMove = true;
    if (!skipAnim) OnSwitchSkin.invoke(skinId);
    // Everything either branch may show is hidden first, so nothing of the previous skin's layout
    // remains.
    for (auto* go : {&powerUpObj, &defenceUpObj, &progressBar, &startButtonObj, &skillObj, &upgradeButtonObj,
                     &skipBut, &punchButton, &lockedButton})
        setShown(*go, false);
    // A locked skin gets its progress and the unlock offer but no start button, so play cannot be
    // started from it.
    if (!skinUnlocked(skinId)) {
        setShown(progressBar, true);
        setShown(upgradeButtonObj, true);
        if (engine::Button* b = unlockBut.get()) b->interactable = true;
        ChangeSuperPower();
        setFill(progressFill, skinProgress(skinId));
    } else {
        setShown(powerUpObj, true);
        setShown(defenceUpObj, true);
        setShown(punchButton, true);
        ChangeSuperPower();
        setShown(startButtonObj, true);
    }
    stopMove = false;
    UpdateUpgradeButtons();
}

void MenuUI::Right() {
    if (stopMove) return;
    int count = std::max(1, NewSkinChanger::SkinCount());
    // Wraps round: with 5 skins, 4 is followed by 0, and Left goes from 0 to 4. The minimum count
    // of 1 keeps skinId at 0 when there are no skins.
    skinId = skinId + 1 >= count ? 0 : skinId + 1;
    showSkinProg = skinId;
    Move(false, false);
}

void MenuUI::Left() {
    if (stopMove) return;
    int count = std::max(1, NewSkinChanger::SkinCount());
    skinId = skinId <= 0 ? count - 1 : skinId - 1;
    showSkinProg = skinId;
    Move(false, false);
}

void MenuUI::SkipSkin() {
    // Cleared before Move, because skillPanelSkin would otherwise keep the skill panel on the
    // progress skin while the rest shows skinId again.
    LevelManager::showProgress = false;
    setShown(leftBut, true);
    setShown(rightBut, true);
    Move(false, false);
}

// If a win advances skin 2 while skin 0 is worn, the panel is about 2 in the menu and about 0 once
// the fight runs. The skill reward uses this too, so it unlocks the skill on view.
int MenuUI::skillPanelSkin() const {
    return LevelManager::showProgress && LevelManager::gameState == GameState::Menu ? showSkinProg : skinId;
}

void MenuUI::ChangeSuperPower() {
    for (const auto& obj : skillsObj)
        setShown(obj, false);
    if (engine::LegacyAnimation* a = superPowerAnim.get()) a->stop();
    // The panel is about one skin throughout: the one shown (during the progress display after a
    // win, the skin being unlocked), whose picture, hint, offer and unlock all go together.
    const int k = skillPanelSkin();
    bool skillOpen = SkillController::CheckSkill(k);
    // Skin 0 is always worn-ready: its skill never shows an unlock offer (its progress is not
    // stored, so testing the stored value alone would keep a stale offer from another skin).
    if (!skinUnlocked(k)) {
        setShown(closeAddBut, true);
    } else {
        setShown(unlockSkillObj, !skillOpen);
        setShown(closeAddBut, skillOpen);
        // The panel is animated only while it has an unlock to offer; the stop above ends the
        // animation left from the previous skin.
        if (!skillOpen)
            if (engine::LegacyAnimation* a = superPowerAnim.get()) a->play();
    }
    // The pictures and the hints are separate lists that may differ in length, so each is checked
    // before it is indexed.
    if (k >= 0 && k < static_cast<int>(skillsObj.size()))
        setShown(skillsObj[static_cast<std::size_t>(k)], true);
    if (k >= 0 && k < static_cast<int>(skillTexts.size()))
        setText(hintText, skillTexts[static_cast<std::size_t>(k)]);
    setShown(skillObj, true);
}

// Includes the arrows, which the progress display hides and Move does not bring back.
void MenuUI::showUnlockedSet() {
    for (auto* go : {&powerUpObj, &defenceUpObj, &punchButton, &startButtonObj, &leftBut, &rightBut})
        setShown(*go, true);
}

// ---------------------------------------------------------------- timed flows

void MenuUI::ShowProgress() {
    startCoroutine(showProgressRoutine());
}

engine::Task<> MenuUI::showProgressRoutine() {
    OnSwitchSkin.invoke(showSkinProg);
    for (auto* go : {&powerUpObj, &defenceUpObj, &progressBar, &startButtonObj, &upgradeButtonObj,
                     &punchButton, &skillObj, &leftBut, &rightBut})
        setShown(*go, false);
    setShown(progressBar, true);
    setShown(upgradeButtonObj, true);
    ChangeSuperPower();
    setShown(skipBut, false);
    float p = skinProgress(showSkinProg);
    float timer = 1.f;
    while (timer > 0.f) {
        timer -= 2.f * engine::Time::deltaTime();
        setFill(progressFill, (p - 0.25f) + std::clamp(1.f - timer, 0.f, 1.f) * 0.25f);
        co_await engine::nextFrame();
    }
    if (p != 1.f) {
        co_await engine::waitMilliseconds(1500);
        setShown(skipBut, true);
        co_return;
    }
    skinId = showSkinProg;
    LevelManager::showProgress = false; // shown, and owned now: browsing never brings it back locked
    for (auto* go : {&upgradeButtonObj, &progressBar, &skipBut})
        setShown(*go, false);
    showUnlockedSet();
    ChangeSuperPower();
    GameSound::play(5, 1.f);
}

void MenuUI::UnlockSkin() {
    startCoroutine(unlockSkinRoutine());
}

engine::Task<> MenuUI::unlockSkinRoutine() {
    float p = progressFill ? progressFill->fillAmount() : 0.f;
    if (LevelManager::showProgress) skinId = showSkinProg;
    LevelManager::showProgress = false; // the step is over: the skin is the player's
    engine::Prefs::setFloat(skinKey("Skin", skinId), 1.f);
    engine::Prefs::setInt(skinKey("SkinRew", skinId), 1);
    float timer = 1.f;
    do {
        setFill(progressFill, p + std::clamp(1.f - timer, 0.f, 1.f) * (1.f - p));
        timer -= engine::Time::deltaTime();
        co_await engine::nextFrame();
    } while (timer > 0.f);
    setFill(progressFill, 1.f);
    for (auto* go : {&skipBut, &progressBar, &upgradeButtonObj, &skillObj})
        setShown(*go, false);
    showUnlockedSet();
    ChangeSuperPower();
    GameSound::play(5, 1.f);
}

void MenuUI::Play() {
    startCoroutine(playRoutine());
}

engine::Task<> MenuUI::playRoutine() {
    if (LevelManager* m = LevelManager::Main.get()) m->StartButton();
    OnSwitchSkin.invoke(skinId);
    setShown(tutorUI, true);
    setShown(howToPlay, LevelManager::lvlCounter == 0);
    co_await engine::waitMilliseconds(10);
    LevelManager::gameState = GameState::Game;
    co_await engine::nextFrame();
    engine::Ref<FighterController> fighter = FighterController::Main;
    if (FighterController* f = fighter.get()) f->waitForStart = true;
    while (!tappedThisFrame())
        co_await engine::nextFrame();
    if (FighterController* f = fighter.get()) f->waitForStart = false;
    setShown(tutorUI, false);
    setShown(howToPlay, false);
    LevelManager::skillButtonSwitch.invoke(true);
    if (LevelManager* m = LevelManager::Main.get())
        if (Level* level = m->CurrentLevel(); level && level->awakeInit) level->InitEnemies();
}

void MenuUI::ShowPunchTutor() {
    startCoroutine(punchTutorRoutine());
}

// The fight waits under the tutorial until the player taps; slow motion easing the time scale
// back meanwhile does not lift the pause. A player hammering PUNCH gets a moment to read it:
// taps count only after kTutorReadMs.
engine::Task<> MenuUI::punchTutorRoutine() {
    setShown(tutPunch, true);
    engine::Time::pause(kTutorPause);
    co_await engine::waitMilliseconds(kTutorReadMs);
    while (!tappedThisFrame())
        co_await engine::nextFrame();
    engine::Time::resume(kTutorPause);
    setShown(tutPunch, false);
}
