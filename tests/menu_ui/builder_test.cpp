// The menu screen as the game scene builds it: every reference the menu drives is wired, and the
// buttons reach the menu's operations.
#include "MenuFixture.h"

#include "framework/core/Utils.h"
#include "game/menu/MainMenu.h"
#include "game/menu/Selector.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using menutest::MenuFixture;

namespace {
// Replaces the hand wiring of makeMenu with the game's own buildMainMenu, while keeping the
// fixture's reset of statics and its four skins.
class Builder : public MenuFixture {
  protected:
    struct Built {
        MenuUI* menu;
        LevelManager* manager;
        MainMenuScreens screens;
    };
    // The one fight control handed to the builder. Its active flag shows whether such controls are
    // held back while the menu or the level selector is up.
    engine::GameObject* stick = nullptr;
    Built build(bool selector) {
        world().beginAwakeBatch();
        engine::GameObject& canvasGo = engine::GameObject::create("Canvas");
        canvasGo.addComponent<engine::RectTransform>();
        canvasGo.addComponent<engine::Canvas>();
        MenuUI& menu = engine::GameObject::create("MenuUI").addComponent<MenuUI>();
        LevelManager& manager = engine::GameObject::create("LevelManager").addComponent<LevelManager>();
        MainMenuOptions options;
        options.preview = false;
        options.levelSelector = selector;
        // Created before the builder runs, because the builder takes the fight controls as
        // existing objects through the options.
        stick = &engine::GameObject::create("Joystick", &canvasGo.transform());
        options.fightControls = {stick};
        MainMenuScreens screens = buildMainMenu(menu, manager, canvasGo.transform(), options);
        world().endAwakeBatch();
        // The menu reads the store and fills its labels in this frame, so a test must store its
        // starting values before calling build.
        frames(1);
        return {&menu, &manager, screens};
    }
};
} // namespace

TEST_F(Builder, EveryPanelIsWiredAndTheFreshMenuReadsRight) {
    Built b = build(false);
    MenuUI& m = *b.menu;
    // The references have different types, so each is turned into a bool that is true only when it
    // is set. That lets one loop check labels, buttons and panels alike.
    for (bool wired :
         {bool(m.TextMoney),        bool(m.powerLevelText), bool(m.defLvlText),   bool(m.textMoneyPower),
          bool(m.textMoneyDefence), bool(m.powerAdsBut),    bool(m.defAdsBut),    bool(m.powerAdsText),
          bool(m.defAdsText),       bool(m.powerAnim),      bool(m.defAnim),      bool(m.punchCount),
          bool(m.punchAddBut),      bool(m.powerBut),       bool(m.vibroCross),   bool(m.soundCross),
          bool(m.unlockBut),        bool(m.superPowerAnim), bool(m.skillObj),     bool(m.unlockSkillObj),
          bool(m.closeAddBut),      bool(m.hintText),       bool(m.bossLevel),    bool(m.powerUpObj),
          bool(m.defenceUpObj),     bool(m.progressBar),    bool(m.progressFill), bool(m.startButtonObj),
          bool(m.upgradeButtonObj), bool(m.leftBut),        bool(m.rightBut),     bool(m.skipBut),
          bool(m.lockedButton),     bool(m.punchButton),    bool(m.tutorUI),      bool(m.tutPunch)})
        EXPECT_TRUE(wired);
    // The builder has to make one entry per skin in the library, since the skin id indexes both
    // lists.
    EXPECT_EQ(m.skillsObj.size(), static_cast<std::size_t>(kSkins));
    EXPECT_EQ(m.skillTexts.size(), static_cast<std::size_t>(kSkins));
    // The level manager must hold the very root the builder made, because the fight controls react
    // to that object being shown or hidden.
    EXPECT_EQ(b.manager->startUI.get(), b.screens.root);
    EXPECT_EQ(textOf(m.powerLevelText), "0 LVL");
    EXPECT_EQ(textOf(m.punchCount), "FOR 3 ROUNDS");
    EXPECT_TRUE(shown(m.startButtonObj));
    EXPECT_FALSE(shown(m.progressBar));
    EXPECT_FALSE(shown(m.unlockSkillObj));
    EXPECT_FALSE(shown(m.soundCross));
    EXPECT_FALSE(shown(m.lockedButton));
    EXPECT_FALSE(b.manager->selector->activeSelf()); // the debug selector is off by default
    EXPECT_FALSE(stick->activeSelf());               // the fight controls wait behind the menu
    // Hiding the root is enough on its own: the joystick comes on without a further call to the
    // menu or the manager.
    b.screens.root->setActive(false);                // play starts
    EXPECT_TRUE(stick->activeSelf());
}

TEST_F(Builder, ButtonsReachTheMenu) {
    // Exactly the price of one first-level upgrade. The power button spends it all, which leaves
    // the defence button with 0 against a price of 10 and sends it to the advertisement.
    engine::Prefs::setInt("Money", 10);
    Built b = build(true);
    MenuUI& m = *b.menu;
    std::vector<std::string> opened;
    // The opener captures the local list by reference and is held globally, so it has to be
    // removed before the test returns.
    Vornkit::Utils::SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    b.screens.powerUpgrade->onClick.invoke();
    EXPECT_EQ(textOf(m.powerLevelText), "1 LVL");
    b.screens.defenceUpgrade->onClick.invoke(); // no money left: the advertisement is asked for
    EXPECT_EQ(AdsManager::showingPlacement(), "DefenceUpgrade");
    // Right and left are checked as a pair: skin 0 to 1 and back to 0, so the later reward
    // requests are made with the first skin selected.
    b.screens.right->onClick.invoke();
    EXPECT_EQ(m.skinId, 1);
    EXPECT_TRUE(shown(m.upgradeButtonObj));
    b.screens.left->onClick.invoke();
    EXPECT_EQ(m.skinId, 0);
    b.screens.sound->onClick.invoke();
    EXPECT_TRUE(shown(m.soundCross));
    b.screens.vibration->onClick.invoke();
    EXPECT_TRUE(shown(m.vibroCross));
    b.screens.privacy->onClick.invoke();
    EXPECT_EQ(opened, std::vector<std::string>{MenuUI::privacyUrl});
    // The defence advertisement is still open, as no frame has run since. These three checks
    // therefore read waitReward, which records the latest request, and not the placement being
    // shown.
    b.screens.punchBoost->onClick.invoke();
    EXPECT_EQ(m.waitReward, RewardWait::Punch);
    b.screens.unlockSkill->onClick.invoke();
    EXPECT_EQ(m.waitReward, RewardWait::Skill);
    b.screens.unlock->onClick.invoke();
    EXPECT_EQ(m.waitReward, RewardWait::Unlock);
    // The selector is shown in place of the menu screen; the fight controls stay out of its way
    // (on a landscape screen its entries reach where the joystick and the buttons are).
    EXPECT_TRUE(b.manager->selector->activeSelf());
    EXPECT_FALSE(b.screens.root->activeSelf());
    EXPECT_FALSE(stick->activeSelf());
    ASSERT_NE(b.screens.selector, nullptr);
    // On this fresh profile, play brings up the tutorial panel.
    b.screens.play->onClick.invoke();
    EXPECT_TRUE(shown(m.tutorUI));
    Vornkit::Utils::SetLinkOpener(nullptr);
}
