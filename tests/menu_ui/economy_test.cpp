// Money, upgrades and their prices, the punch-boost offer, the rewarded-advertisement dispatch,
// skin progress after wins, the switches and the rate-us answer, read back from the store.
#include "MenuFixture.h"

#include "framework/core/Utils.h"
#include "game/flow/RateUsClock.h"
#include "game/skills/SkillUI.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Time.h"

#include <chrono>
#include <vector>

using engine::Prefs;
using menutest::MenuFixture;

namespace {
// Adds nothing to the fixture and only gives these tests a suite of their own. Each test sets the
// store or the statics first, makes the menu, then compares the labels with the stored values.
class MenuEconomy : public MenuFixture {};
} // namespace

TEST_F(MenuEconomy, FreshInstallShowsLevelZeroPricesTenAndTheSmallestPunchOffer) {
    MenuUI& m = makeMenu();
    EXPECT_EQ(m.Money(), 0);
    EXPECT_EQ(textOf(m.TextMoney), "0");
    EXPECT_EQ(textOf(m.powerLevelText), "0 LVL");
    EXPECT_EQ(textOf(m.defLvlText), "0 LVL");
    EXPECT_EQ(m.needMoney, 10);
    EXPECT_EQ(m.needMoneyDefence, 10);
    EXPECT_EQ(textOf(m.textMoneyPower), "10");
    EXPECT_EQ(textOf(m.textMoneyDefence), "10");
    EXPECT_EQ(textOf(m.powerAdsText), "10");
    // The advertisement button stands in for a purchase the player can't afford: here 0 is below
    // the price of 10.
    EXPECT_TRUE(shown(m.powerAdsBut));
    EXPECT_TRUE(shown(m.defAdsBut));
    EXPECT_EQ(textOf(m.punchCount), "FOR 3 ROUNDS");
    EXPECT_TRUE(shown(m.punchAddBut));
    EXPECT_TRUE(m.powerBut->interactable);
    // The menu writes the key itself, even though nothing has been earned yet.
    EXPECT_TRUE(Prefs::hasKey("Money"));
}

TEST_F(MenuEconomy, PricesAndLevelsFollowEveryPurchaseUpToTheCap) {
    MenuUI& m = makeMenu();
    // The price at level n is 10 + 20 * n, so level 3 costs 70. The ten prices add up to 1000,
    // which leaves 1000 of the 2000 and shows that the cap, not a lack of money, stops the next
    // purchase.
    const int prices[] = {10, 30, 50, 70, 90, 110, 130, 150, 170, 190};
    int spent = 0;
    m.setMoney(2000);
    for (int level = 0; level < 10; ++level) {
        ASSERT_EQ(m.needMoney, prices[level]) << "price at level " << level;
        m.Upgrade();
        spent += prices[level];
        EXPECT_EQ(m.Money(), 2000 - spent);
        EXPECT_EQ(textOf(m.powerLevelText), std::to_string(level + 1) + " LVL");
        // Id 4 is the upgrade effect in the sound manager's list.
        EXPECT_EQ(GameSound::lastId, 4);
    }
    // The level is kept as a fraction, with level 10 stored as 1. The comparison allows for
    // rounding in the fractional steps.
    EXPECT_FLOAT_EQ(m.upgrade, 1.f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("PowerMultiple", 0), 1.f);
    EXPECT_EQ(Prefs::getInt("Money", -1), 2000 - spent);
    // At the cap the button sells nothing: no money taken, no advertisement, "MAX" shown.
    EXPECT_EQ(textOf(m.textMoneyPower), "MAX");
    m.Upgrade();
    EXPECT_EQ(m.Money(), 2000 - spent);
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::None);
    EXPECT_FALSE(shown(m.powerAdsBut));
    // The defence line is independent.
    EXPECT_EQ(m.needMoneyDefence, 10);
    EXPECT_EQ(textOf(m.defLvlText), "0 LVL");
}

TEST_F(MenuEconomy, BuyingWithExactlyThePriceLeavesZeroAndRestartKeepsTheLevels) {
    MenuUI* m = &makeMenu();
    m->setMoney(10);
    m->Upgrade();
    EXPECT_EQ(m->Money(), 0);
    EXPECT_EQ(textOf(m->powerLevelText), "1 LVL");
    EXPECT_EQ(textOf(m->textMoneyPower), "30");
    EXPECT_TRUE(shown(m->powerAdsBut)); // 0 < 30
    // Far more than the six purchases cost. The remainder is overwritten below, so only the level
    // count of 1 + 6 = 7 matters.
    m->setMoney(10000);
    for (int i = 0; i < 6; ++i)
        m->Upgrade();
    // Buying the first defence level for 10 leaves 30, exactly the price of the second. This sets
    // up the boundary check after the restart.
    m->setMoney(40);
    m->UpgradeDefence();
    // Nothing is carried over in memory, so levels, prices and money below must come from the
    // store. Level 7 gives a power price of 10 + 20 * 7 = 150.
    m = &remakeMenu(*m);
    EXPECT_EQ(textOf(m->powerLevelText), "7 LVL");
    EXPECT_EQ(m->needMoney, 150);
    EXPECT_EQ(textOf(m->textMoneyPower), "150");
    EXPECT_EQ(textOf(m->defLvlText), "1 LVL");
    EXPECT_EQ(m->needMoneyDefence, 30);
    EXPECT_EQ(m->Money(), 30);
    EXPECT_FALSE(shown(m->defAdsBut)); // 30 >= 30
    EXPECT_TRUE(shown(m->powerAdsBut));
}

TEST_F(MenuEconomy, ShortMoneyAsksForTheAdvertisementAndItsRewardIsFree) {
    MenuUI& m = makeMenu();
    m.setMoney(5);
    // With 5 against a price of 10 the call takes no money and opens the advertisement. The level
    // is granted only when that finishes.
    m.Upgrade();
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::Rewarded);
    EXPECT_EQ(AdsManager::showingPlacement(), "PowerUpgrade");
    EXPECT_EQ(m.Money(), 5);
    frames(60); // the break runs to its end
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::None);
    EXPECT_EQ(textOf(m.powerLevelText), "1 LVL");
    EXPECT_EQ(m.Money(), 5);

    m.UpgradeDefence();
    EXPECT_EQ(AdsManager::showingPlacement(), "DefenceUpgrade");
    AdsManager::CloseAd(); // closed early: nothing is granted
    frames(2);
    EXPECT_EQ(textOf(m.defLvlText), "0 LVL");
    EXPECT_EQ(m.Money(), 5);
}

TEST_F(MenuEconomy, RewardsGoToWhatWasAskedForLast) {
    MenuUI& m = makeMenu();
    m.ShowReward(RewardWait::Skill);
    // There is a single slot for the pending reward, so a second request replaces the first and
    // does not queue behind it.
    m.ShowReward(RewardWait::Punch); // overwrites the first request
    EXPECT_EQ(m.waitReward, RewardWait::Punch);
    // Delivers the result by hand, so the test does not wait for a break. With no levels ignored,
    // the boost is 3 rounds.
    m.OnRewardADResult(true);
    EXPECT_EQ(Prefs::getInt("PunchCount", 0), 3);
    EXPECT_EQ(Prefs::getInt("SkinSkill0", 0), 0);
    EXPECT_EQ(Prefs::getInt("SkinSkill" + std::to_string(m.skinId), 0), 0);
}

TEST_F(MenuEconomy, SkillRewardUnlocksTheShownSkinsSkillOnlyOnSuccess) {
    // Skin 2 is selected and its progress is complete before the menu starts, so the reward must
    // land on SkinSkill2 and not on the first skin.
    Prefs::setInt("SkinId", 2);
    Prefs::setFloat("Skin2", 1.f);
    MenuUI& m = makeMenu();
    int closed = 0;
    m.closeWindowSkill.subscribe([&] { ++closed; });
    auto& skillUi = panel("SkillUI").addComponent<SkillUI>();
    skillUi.blockWin = &panel("blockWin", false);
    m.waitReward = RewardWait::Skill;
    // A failed advertisement leaves the skill locked and keeps the offer window up, so the player
    // can try again.
    m.OnRewardADResult(false);
    EXPECT_EQ(Prefs::getInt("SkinSkill2", 0), 0);
    EXPECT_FALSE(shown(m.closeAddBut));
    EXPECT_TRUE(shown(m.unlockSkillObj));
    EXPECT_EQ(closed, 0);

    m.OnRewardADResult(true);
    EXPECT_EQ(Prefs::getInt("SkinSkill2", 0), 1);
    EXPECT_TRUE(shown(m.closeAddBut));
    EXPECT_FALSE(shown(m.unlockSkillObj));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(shown(skillUi.blockWin)); // the "skill unlocked" window belongs to a fight
    // The same reward is granted again with the game state switched to a fight. Now the window has
    // to open, and it pauses time.
    LevelManager::gameState = GameState::Game;
    m.GetReward();
    EXPECT_TRUE(shown(skillUi.blockWin));
    EXPECT_TRUE(engine::Time::paused());
}

TEST_F(MenuEconomy, PunchOfferGrowsWithLevelsPlayedWithoutABoost) {
    struct Case {
        int ignored, offer;
    };
    // The offer is 3 + 2 * n with n held between 0 and 2: 1 gives 5, 2 gives 7, while 9 stays at 7
    // and -1 at 3.
    for (Case c : std::vector<Case>{{-1, 3}, {0, 3}, {1, 5}, {2, 7}, {9, 7}}) {
        LevelManager::punchIgnoreCount = c.ignored;
        EXPECT_EQ(MenuUI::GetCountPunch(), c.offer) << "ignored " << c.ignored;
    }
}

TEST_F(MenuEconomy, TakingTheBoostStoresItsSizeAndTheNextMenuShowsWhatRemains) {
    LevelManager::punchIgnoreCount = 1;
    MenuUI* m = &makeMenu();
    EXPECT_EQ(textOf(m->punchCount), "FOR 5 ROUNDS");
    m->waitReward = RewardWait::Punch;
    m->GetReward();
    EXPECT_EQ(Prefs::getInt("PunchCount", 0), 5);
    EXPECT_EQ(textOf(m->punchCount), "REMAINING 5 LEVELS");
    EXPECT_FALSE(m->powerBut->interactable);
    EXPECT_FALSE(shown(m->punchAddBut));
    // Taking the boost also raises the restart flag and clears the ignored count, so the next
    // offer begins again at 3.
    EXPECT_TRUE(LevelManager::powerUpRestart);
    EXPECT_EQ(LevelManager::punchIgnoreCount, 0);
    Prefs::setInt("PunchCount", 4); // what the level end leaves
    // The ignored count is 0 by now, so a fresh offer would read 3. Showing 4 proves that a stored
    // boost takes precedence over the offer.
    m = &remakeMenu(*m);
    EXPECT_EQ(textOf(m->punchCount), "REMAINING 4 LEVELS");
    EXPECT_FALSE(m->powerBut->interactable);
    EXPECT_FALSE(shown(m->punchAddBut));
}

TEST_F(MenuEconomy, WinsFillSkinOneInTwoStepsThenTheOthersInThree) {
    MenuUI& m = makeMenu();
    m.StepProgress();
    EXPECT_FLOAT_EQ(Prefs::getFloat("Skin1", 0), 0.5f);
    EXPECT_FLOAT_EQ(Prefs::getFloat("Skin2", 0), 0.f);
    // Holds the id of the skin that has just advanced, not the number of wins.
    EXPECT_EQ(MenuUI::showSkinProg, 1);
    EXPECT_TRUE(LevelManager::showProgress);
    m.StepProgress();
    EXPECT_FLOAT_EQ(Prefs::getFloat("Skin1", 0), 1.f);
    m.StepProgress();
    // A third is stored as 0.34 so that three wins reach the end: 0.34, 0.68, then 1.02 cut to 1.
    // With 0.33 the third win would stop at 0.99 and a fourth would be needed.
    EXPECT_FLOAT_EQ(Prefs::getFloat("Skin2", 0), 0.34f);
    EXPECT_EQ(MenuUI::showSkinProg, 2);
    m.StepProgress();
    m.StepProgress();
    EXPECT_FLOAT_EQ(Prefs::getFloat("Skin2", 0), 1.f); // 1.02 clamped
    for (int i = 0; i < 3; ++i)
        m.StepProgress();
    EXPECT_FLOAT_EQ(Prefs::getFloat("Skin3", 0), 1.f);
    // Cleared by hand, because the earlier wins set it. Otherwise a step that does nothing would
    // look the same as one that made progress.
    LevelManager::showProgress = false;
    m.StepProgress(); // everything unlocked: nothing changes
    EXPECT_FALSE(LevelManager::showProgress);
    // Four skins use the ids 0 to 3, so a key for id 4 would mean that progress ran past the end
    // of the library.
    EXPECT_FALSE(Prefs::hasKey("Skin4"));
}

TEST_F(MenuEconomy, SwitchesDriveHapticsListenerAndCrosses) {
    // As with sound, 1 means switched off. It is stored before the menu is made to show that
    // starting the menu applies it to the haptics.
    Prefs::setInt("vibro", 1);
    MenuUI& m = makeMenu();
    EXPECT_FALSE(engine::Haptics::enabled());
    EXPECT_TRUE(shown(m.vibroCross));
    EXPECT_FALSE(shown(m.soundCross));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.f);
    m.ToggleSound();
    EXPECT_EQ(Prefs::getInt("soundOn", 0), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.f);
    EXPECT_TRUE(shown(m.soundCross));
    m.ToggleVibro();
    m.ToggleSound();
    // The fallback is 1, so a missing key can't pass for the expected 0.
    EXPECT_EQ(Prefs::getInt("vibro", 1), 0);
    EXPECT_TRUE(engine::Haptics::enabled());
    EXPECT_FALSE(shown(m.vibroCross));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.f);
}

TEST_F(MenuEconomy, RateUsLaterWaitsThreeDaysAndRateOpensTheStore) {
    using namespace std::chrono;
    // A pinned clock moves only when told to, so the test can cross the three-day wait at once and
    // to the hour.
    engine::CalendarClock::pin(sys_days{year{2026} / 6 / 1} + hours{12});
    std::vector<std::string> opened;
    Vornkit::Utils::SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    MenuUI& m = makeMenu();
    m.RateUs(0);
    // Postponing is stored as -1, which keeps it apart from both the unset 0 and the 1 of a player
    // who chose to rate.
    EXPECT_EQ(Prefs::getInt("RateUs", 0), -1);
    std::string stored = Prefs::getString("RateUsNext", "");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored[0], '-'); // a local date: the kind bits make the number negative
    EXPECT_FALSE(RateUsClock::nowIsAfter("RateUsNext"));
    // 71 hours is one short of the three days. The 2 hours added next make 73, just past them.
    engine::CalendarClock::advance(hours{71});
    EXPECT_FALSE(RateUsClock::nowIsAfter("RateUsNext"));
    engine::CalendarClock::advance(hours{2});
    EXPECT_TRUE(RateUsClock::nowIsAfter("RateUsNext"));
    // Postponing must not open a page. The list stays empty until the answer is 1.
    EXPECT_TRUE(opened.empty());

    m.RateUs(1);
    EXPECT_EQ(Prefs::getInt("RateUs", 0), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "market://details?id=tumblefist.game");
    m.OnPrivacyClick();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], MenuUI::privacyUrl);
    // The link opener and the clock are both global. The opener also refers to the local list, so
    // it has to go before that list does.
    Vornkit::Utils::SetLinkOpener(nullptr);
    engine::CalendarClock::unpin();
}
