// The menu's panel switching and timed flows: browsing, locked and unlocked skins, the progress
// display after a win, skipping it, the rewarded unlock, the start of play and the punch tutorial.
#include "MenuFixture.h"

#include "game/menu/MenuKeys.h"
#include "game/menu/NewSkinChanger.h"
#include "platform/input/Input.h"

#include "platform/prefs/Prefs.h"
#include "platform/scene/Time.h"

#include <vector>

using engine::Prefs;
using menutest::MenuFixture;

namespace {
// Drives a menu built by the base fixture through its public methods, simulated taps and gamepad
// input, then checks which panels are shown. Each test stores preferences first, because the menu
// takes its skin progress from them, and then builds the menu. The ids sent by OnSwitchSkin
// collect in a shared list, so a test can check the order of switches as well as the final skin.
// Timed flows advance by counted frames, so their checks depend on the fill and wait durations.
class Flows : public MenuFixture {
  protected:
    void expectUnlockedSet(MenuUI& m) {
        EXPECT_TRUE(shown(m.powerUpObj));
        EXPECT_TRUE(shown(m.defenceUpObj));
        EXPECT_TRUE(shown(m.punchButton));
        EXPECT_TRUE(shown(m.startButtonObj));
        EXPECT_FALSE(shown(m.progressBar));
        EXPECT_FALSE(shown(m.upgradeButtonObj));
        EXPECT_TRUE(shown(m.skillObj));
    }
    // Start and upgrade swap places with the unlocked set, while skillObj shows in both.
    // defenceUpObj and punchButton are not checked here.
    void expectLockedSet(MenuUI& m) {
        EXPECT_FALSE(shown(m.powerUpObj));
        EXPECT_FALSE(shown(m.startButtonObj));
        EXPECT_TRUE(shown(m.progressBar));
        EXPECT_TRUE(shown(m.upgradeButtonObj));
        EXPECT_TRUE(shown(m.skillObj));
    }
    std::vector<int> switches;
    engine::EventHandle sub = 0;
    void SetUp() override {
        MenuFixture::SetUp();
        // Subscribing before a test builds its menu means a switch raised during menu start is
        // recorded too. The handler captures this, so TearDown has to remove it before the fixture
        // is destroyed.
        sub = MenuUI::OnSwitchSkin.subscribe([this](int id) { switches.push_back(id); });
    }
    void TearDown() override {
        MenuUI::OnSwitchSkin.unsubscribe(sub);
        MenuFixture::TearDown();
    }
};
} // namespace

TEST_F(Flows, MenuStartShowsTheWornSkinWithoutASwitchAndHidesStrayPanels) {
    MenuUI& m = makeMenu();
    EXPECT_TRUE(switches.empty());
    expectUnlockedSet(m);
    EXPECT_FALSE(shown(m.skipBut));
    EXPECT_FALSE(shown(m.lockedButton));
    EXPECT_FALSE(shown(m.bossLevel));
    // Skin 0 has no stored progress: the skill panel takes the not-unlocked branch.
    EXPECT_TRUE(shown(m.closeAddBut));
    EXPECT_FALSE(shown(m.unlockSkillObj));
    EXPECT_TRUE(shown(m.skillsObj[0]));
    EXPECT_FALSE(shown(m.skillsObj[1]));
    EXPECT_EQ(textOf(m.hintText), "hint 0");
}

TEST_F(Flows, BrowsingWrapsAroundAndShowsLockedAndUnlockedSkins) {
    Prefs::setFloat("Skin1", 0.5f);
    Prefs::setFloat("Skin3", 1.f);
    MenuUI& m = makeMenu();
    // Left from skin 0 wraps to 3, the last of four skins, and Right from 3 wraps back to 0.
    m.Left();
    EXPECT_EQ(m.skinId, 3);
    EXPECT_EQ(MenuUI::showSkinProg, 3);
    expectUnlockedSet(m);
    EXPECT_TRUE(shown(m.unlockSkillObj)); // skill of skin 3 not bought yet
    m.Right();
    EXPECT_EQ(m.skinId, 0);
    EXPECT_FALSE(shown(m.unlockSkillObj)); // skin 0's skill is always open: no stale offer
    EXPECT_TRUE(shown(m.closeAddBut));
    m.Right();
    EXPECT_EQ(m.skinId, 1);
    expectLockedSet(m);
    EXPECT_FLOAT_EQ(m.progressFill->fillAmount(), 0.5f);
    EXPECT_TRUE(m.unlockBut->interactable);
    // One entry per arrow press and none from building the menu.
    EXPECT_EQ(switches, (std::vector<int>{3, 0, 1}));
    m.stopMove = true; // a switch in progress ignores the arrows
    m.Right();
    EXPECT_EQ(m.skinId, 1);
}

TEST_F(Flows, ProgressBelowOneShowsSkipAfterTheFillAndSkipReturnsToTheWornSkin) {
    Prefs::setInt("SkinId", 0);
    MenuUI* m = &makeMenu();
    // m is a pointer so that it can move to the menu remakeMenu returns. The progress display
    // appears in that new menu, not in the one that took the step.
    m->StepProgress(); // skin 1 at 0.5
    m = &remakeMenu(*m);
    EXPECT_EQ(switches.back(), 1);
    expectLockedSet(*m);
    EXPECT_FALSE(shown(m->leftBut));
    EXPECT_EQ(textOf(m->hintText), "hint 1");
    frames(40); // the fill takes about half a second
    EXPECT_FLOAT_EQ(m->progressFill->fillAmount(), 0.5f);
    EXPECT_FALSE(shown(m->skipBut));
    // The counts bracket the button's appearance: still hidden after 40 + 75 = 115 frames, shown
    // by 125. A change to the fill time, the wait or the frame step shifts this window.
    frames(75); // the skip button waits 1.5 s after the fill stopped
    EXPECT_FALSE(shown(m->skipBut));
    frames(10);
    EXPECT_TRUE(shown(m->skipBut));
    m->SkipSkin();
    EXPECT_FALSE(LevelManager::showProgress);
    EXPECT_EQ(m->skinId, 0);
    EXPECT_EQ(switches.back(), 0);
    expectUnlockedSet(*m);
    EXPECT_TRUE(shown(m->leftBut));
    EXPECT_TRUE(shown(m->rightBut));
}

TEST_F(Flows, ProgressReachingOneUnlocksTheSkinWithItsSound) {
    Prefs::setFloat("Skin1", 0.5f);
    MenuUI* m = &makeMenu();
    // A step is worth 0.5 for skin 1, so the stored 0.5 reaches 1 and the skin unlocks.
    m->StepProgress();
    m = &remakeMenu(*m);
    frames(45);
    EXPECT_EQ(m->skinId, 1);
    expectUnlockedSet(*m);
    EXPECT_TRUE(shown(m->leftBut));
    EXPECT_FALSE(shown(m->skipBut));
    EXPECT_EQ(GameSound::lastId, 5);
}

TEST_F(Flows, RewardedUnlockFillsTheBarAndStoresTheUnlock) {
    Prefs::setFloat("Skin2", 0.34f);
    MenuUI& m = makeMenu();
    m.Right();
    m.Right();
    ASSERT_EQ(m.skinId, 2);
    // GetReward is called directly here, so the pending reward kind has to be set first.
    m.waitReward = RewardWait::Unlock;
    m.GetReward();
    // The unlock is stored before any frame runs, while the bar is still partly filled 30 frames
    // later. The saved result does not depend on the animation finishing.
    EXPECT_FLOAT_EQ(Prefs::getFloat("Skin2", 0), 1.f);
    EXPECT_EQ(Prefs::getInt("SkinRew2", 0), 1);
    frames(30);
    EXPECT_GT(m.progressFill->fillAmount(), 0.34f);
    EXPECT_LT(m.progressFill->fillAmount(), 1.f);
    frames(40);
    EXPECT_FLOAT_EQ(m.progressFill->fillAmount(), 1.f);
    expectUnlockedSet(m);
    EXPECT_EQ(GameSound::lastId, 5);
}

TEST_F(Flows, PlayWaitsForTheFirstTapBeforeTheSkillButton) {
    MenuUI& m = makeMenu();
    std::vector<bool> skillButton;
    // The handler writes to a local vector, so it must be unsubscribed before the test returns.
    // The checks in between use EXPECT, which carries on after a failure and still reaches that
    // line.
    auto s = LevelManager::skillButtonSwitch.subscribe([&](bool on) { skillButton.push_back(on); });
    m.Play();
    EXPECT_TRUE(shown(m.tutorUI));
    // Nothing was browsed, so this entry comes from Play itself.
    EXPECT_EQ(switches.back(), 0);
    frames(3);
    EXPECT_EQ(LevelManager::gameState, GameState::Game);
    frames(30);
    EXPECT_TRUE(shown(m.tutorUI));
    EXPECT_TRUE(skillButton.empty());
    tap();
    EXPECT_FALSE(shown(m.tutorUI));
    EXPECT_EQ(skillButton, (std::vector<bool>{true}));
    LevelManager::skillButtonSwitch.unsubscribe(s);
}

TEST_F(Flows, PunchTutorialFreezesPlayUntilATap) {
    MenuUI& m = makeMenu();
    m.ShowPunchTutor();
    EXPECT_TRUE(shown(m.tutPunch));
    EXPECT_TRUE(engine::Time::paused());
    // The reading time has to run out while game time is paused.
    frames(60); // past the moment it stays for reading
    EXPECT_TRUE(engine::Time::paused());
    tap();
    EXPECT_FALSE(engine::Time::paused());
    EXPECT_FALSE(shown(m.tutPunch));
}

TEST_F(Flows, GamepadShouldersBrowseTheSkinsWhileTheArrowsShow) {
    MenuUI& m = makeMenu();
    panel("Keys").addComponent<MenuKeys>().menu = &m;
    // The release gets its own frame so that two presses of the same shoulder in a row count as
    // two.
    auto press = [this](engine::GamepadButton b) {
        engine::Input::feedGamepadButton(b, true);
        frames(1);
        engine::Input::feedGamepadButton(b, false);
        frames(1);
    };
    press(engine::GamepadButton::RightShoulder);
    EXPECT_EQ(m.skinId, 1);
    press(engine::GamepadButton::LeftShoulder);
    press(engine::GamepadButton::LeftShoulder);
    EXPECT_EQ(m.skinId, NewSkinChanger::SkinCount() - 1) << "round from the first to the last";
    m.leftBut->setActive(false); // the progress display hides the arrows
    press(engine::GamepadButton::LeftShoulder);
    // Already on the last skin, so a press that got through would show as SkinCount() - 2.
    EXPECT_EQ(m.skinId, NewSkinChanger::SkinCount() - 1);
}
