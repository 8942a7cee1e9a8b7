// The end-of-level reward screen and its wheel.
#include "StubFight.h"
#include "adapters/AdsManager.h"
#include "platform/prefs/Prefs.h"

using namespace engine;
using namespace stubfight;

namespace {

// Drives the end-of-level reward screen frame by frame through a stub flow and checks what it
// pays. The angle of the wheel picks a sector, the sector a multiplier, and the claim screen shows
// the earned money times that multiplier. Claiming stops the wheel and opens a rewarded
// advertisement, whose completion pays; skipping pays nothing extra and may open an interstitial
// instead.
class RewardTest : public StubFlowTest {
  protected:
    void SetUp() override {
        StubFlowTest::SetUp();
        world().registerScene("SampleScene", 1, [] {});
    }
};

TEST(RouletteSections, HalvesGoToTheEvenSectorAndTheLastWraps) {
    struct Case {
        float angle;
        int sector;
    } cases[] = {{0, 0},      {22.5f, 0},  {22.6f, 1}, {67.5f, 2}, {112.5f, 2},
                 {157.5f, 4}, {337.5f, 0}, {359, 0},   {200, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(RouletteUI::sectionFor(c.angle, 8), c.sector) << c.angle;
}

TEST_F(RewardTest, TheWheelTurnsUntilStoppedAndTheBonusFollowsIt) {
    Flow f = makeFlow({{LevelType::Simple, {1}}});
    RouletteUI& wheel = *f.claim->roulette;
    wheel.spin->setLocalEulerAngles({0, 0, 67.5f});
    EXPECT_EQ(wheel.Multiple(), 2) << "67.5 rounds to sector 2";
    // 135 / 45 is sector 3, whose multiplier is 5, so 30 is shown as 150.
    wheel.spin->setLocalEulerAngles({0, 0, 135});
    f.claim->Init(true, 30);
    frames(1);
    EXPECT_EQ(f.claim->claimMoneyText->text, "150");
    wheel.speed = 90;
    frames(30); // half a second: +45 degrees
    EXPECT_EQ(wheel.section(), 4);
    f.claim->Claim();
    float stoppedAt = wheel.spin->localEulerAngles().z;
    frames(10);
    EXPECT_FLOAT_EQ(wheel.spin->localEulerAngles().z, stoppedAt);
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::Rewarded);
    EXPECT_EQ(AdsManager::showingPlacement(), "xMoney");
    // Read while the advertisement is still open, so the difference below is what its completion
    // pays: sector 4 doubles 30 to 60.
    int before = f.menu->Money();
    frames(40);
    EXPECT_EQ(Prefs::getInt("Money"), before + 30 * 2) << "the money again times the multiplier";
}

TEST_F(RewardTest, AnAdvertisementClosedEarlyPaysNothingAndTheScreenStays) {
    Flow f = makeFlow({{LevelType::Simple, {1}}});
    f.claim->Init(true, 30);
    f.claim->Claim();
    frames(5);
    AdsManager::CloseAd();
    frames(90);
    EXPECT_EQ(f.menu->Money(), 0);
    EXPECT_TRUE(f.claim->claimUI->activeSelf());
    EXPECT_TRUE(f.claim->noThanksBut->activeSelf()) << "revealed after 1.5 s";
}

TEST_F(RewardTest, ALevelThatEarnedNothingShowsZeroAndItsSkipDoesNotCount) {
    Flow f = makeFlow({{LevelType::Simple, {1}}});
    int fired = 0;
    f.claim->noHaveMoney.subscribe([&] { ++fired; });
    f.claim->Init(false, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(f.claim->claimMoneyText->text, "0");
    EXPECT_FALSE(f.claim->noThanksBut->activeSelf());
    f.claim->Skip();
    EXPECT_EQ(Prefs::getInt("SkipRew"), 0);
}

TEST_F(RewardTest, SkipShowsAnInterstitialOnlyFromTheFourthLevelAndNotAfterARevive) {
    struct Case {
        int lvlCounter;
        bool reviveUsed;
        bool interstitial;
    } cases[] = {{2, false, false}, {3, false, true}, {5, true, false}};
    // The counter starts at 0, so 3 is the fourth level. Each row resets the world, the
    // preferences and the advertisements, otherwise SkipRew would add up across rows.
    for (const Case& c : cases) {
        world().reset();
        Prefs::openInMemory();
        AdsManager::reset();
        world().registerScene("SampleScene", 1, [] {});
        Flow f = makeFlow({{LevelType::Simple, {1}}});
        LevelManager::lvlCounter = c.lvlCounter;
        FighterController::reviveUsed = c.reviveUsed;
        f.claim->Init(true, 10);
        f.claim->Skip();
        EXPECT_EQ(AdsManager::showing() == AdsManager::Kind::Interstitial, c.interstitial) << c.lvlCounter;
        if (c.interstitial) {
            EXPECT_EQ(AdsManager::showingPlacement(), "none");
        }
        EXPECT_EQ(Prefs::getInt("SkipRew"), 1);
    }
}

} // namespace
