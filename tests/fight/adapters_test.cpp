// The desktop advertising and analytics adapters.
#include "adapters/AdsManager.h"
#include "adapters/AnalyticsManager.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using namespace engine;

namespace {

// Advertisement state is static, so it is reset on both sides of each test, and no break carries
// over into the next one.
class AdaptersTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        AdsManager::reset();
        // A rewarded break lasts one second and an interstitial half a second. The frame counts in
        // the tests below rest on these lengths.
        AdsManager::setBreakSeconds(1.0, 0.5);
    }
    void TearDown() override {
        AdsManager::reset();
        EngineTest::TearDown();
    }
};

TEST_F(AdaptersTest, ARewardedBreakReportsWhetherItWasWatchedToTheEnd) {
    GameObject& owner = GameObject::create("Asker");
    std::vector<bool> results;
    AdsManager::ShowRewardedWithSubstitution(
        &owner, [&](bool ok) { results.push_back(ok); }, "Revive");
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::Rewarded);
    frames(30);
    EXPECT_NEAR(AdsManager::secondsLeft(), 0.5, 0.02);
    EXPECT_TRUE(results.empty());
    // 65 frames in all, 1.08 seconds, which is just past the end of the rewarded break.
    frames(35);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::None);

    AdsManager::ShowRewardedWithSubstitution(
        &owner, [&](bool ok) { results.push_back(ok); }, "Revive");
    frames(10);
    AdsManager::CloseAd();
    // Runs well beyond the time at which the closed break would have ended, so a second report
    // would show up in the list.
    frames(70);
    EXPECT_EQ(results, (std::vector<bool>{true, false})) << "closed early, reported once";
}

TEST_F(AdaptersTest, WithoutARewardedAdvertisementAnInterstitialStandsIn) {
    AdsManager::setRewardedLoaded(false);
    GameObject& owner = GameObject::create("Asker");
    int paid = 0;
    AdsManager::ShowRewardedWithSubstitution(
        &owner, [&](bool ok) { paid += ok; }, "xMoney");
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::Interstitial);
    // The substitute keeps the caller's placement and adds "_i", which tells it apart from the
    // rewarded one.
    EXPECT_EQ(AdsManager::showingPlacement(), "xMoney_i");
    // 0.67 seconds is enough for the interstitial but too short for a rewarded break, so the
    // payment also shows which length was used.
    frames(40);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdaptersTest, NobodyIsCalledWhenTheAskerIsGone) {
    GameObject& owner = GameObject::create("Asker");
    int calls = 0;
    AdsManager::ShowRewardedWithSubstitution(
        &owner, [&](bool) { ++calls; }, "Skill");
    // The callback is tied to the owner's life. The break may run its full second, but its end
    // must not call into a destroyed asker.
    destroy(&owner);
    frames(70);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdaptersTest, AnalyticsEventsAreWrittenAsJsonLinesInTheProfile) {
    tftest::TempFolder profile;
    // Opening a profile on disk decides where analytics.jsonl is written.
    ASSERT_TRUE(Prefs::open(profile.path()));
    AnalyticsManager::LogEvent("level_start", {{"level_number", 4}});
    AnalyticsManager::LogEvent("level_finish", {{"level_number", 4}, {"result", std::string("lose")}});
    // The file is read while the profile is still open, so each event must have reached the disk
    // by the time LogEvent() returns.
    std::ifstream in(profile.path() / "analytics.jsonl");
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, R"({"event":"level_start","params":{"level_number":4}})");
    EXPECT_EQ(b, R"({"event":"level_finish","params":{"level_number":4,"result":"lose"}})");
    EXPECT_TRUE(log.contains(R"(analytics: {"event":"level_start","params":{"level_number":4}})"));
    // Prefs are static: the profile on disk is closed and the in-memory store is opened again for
    // the tests that follow.
    Prefs::close();
    Prefs::openInMemory();
}

} // namespace
