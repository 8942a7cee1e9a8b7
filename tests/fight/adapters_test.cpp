// The desktop advertising and analytics adapters.
#include "adapters/AdsManager.h"
#include "adapters/AnalyticsManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Time.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <vector>

using namespace engine;

namespace {

// Runs advertisement breaks frame by frame and checks when the asker's callback fires, with what
// result, and whether the game stands still meanwhile; the last test reads analytics events back
// from disk. The state behind AdsManager is shared by the tests, so each one starts and ends with
// a reset. SetUp shortens a rewarded break to 1.0 s and an interstitial to 0.5 s, which is about
// 60 and 30 frames at the 60 frames a second the counts below rely on.
class AdaptersTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        AdsManager::reset();
        AdsManager::setBreakSeconds(1.0, 0.5);
    }
    void TearDown() override {
        // The terms test ends with an interstitial still showing, so a running break is dropped
        // here before the engine fixture goes down.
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
    // Thirty frames are half of the 1.0 s break, so nothing is reported yet; the 35 after them
    // pass its end at frame 60 with a few to spare.
    frames(30);
    EXPECT_NEAR(AdsManager::secondsLeft(), 0.5, 0.02);
    EXPECT_TRUE(results.empty());
    frames(35);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::None);

    AdsManager::ShowRewardedWithSubstitution(
        &owner, [&](bool ok) { results.push_back(ok); }, "Revive");
    frames(10);
    AdsManager::CloseAd();
    // Runs past the moment the closed break would have ended by itself, so a second report for it
    // would show up as an extra entry.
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
    EXPECT_EQ(AdsManager::showingPlacement(), "xMoney_i");
    // Forty frames, about 0.67 s, outlast the 0.5 s interstitial but not a 1.0 s rewarded break,
    // so being paid by now also shows that the shorter length applied.
    frames(40);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdaptersTest, ABreakReplacedByANewOneNeverPays) {
    GameObject& owner = GameObject::create("Asker");
    for (bool rewardedLoaded : {true, false}) { // a rewarded break, and an interstitial standing in
        SCOPED_TRACE(rewardedLoaded ? "rewarded" : "stand-in");
        AdsManager::reset();
        AdsManager::setRewardedLoaded(rewardedLoaded);
        std::vector<bool> first, second;
        AdsManager::ShowRewardedWithSubstitution(
            &owner, [&](bool ok) { first.push_back(ok); }, "Skill");
        frames(5);
        AdsManager::ShowRewardedWithSubstitution(
            &owner, [&](bool ok) { second.push_back(ok); }, "Skill");
        // No frame runs between the second request and this check: the replaced asker must hear
        // false within that call.
        EXPECT_EQ(first, std::vector<bool>{false}) << "replaced: no reward";
        frames(90);
        EXPECT_EQ(second, std::vector<bool>{true}) << "the new break pays once";
        EXPECT_EQ(first.size(), 1u);
    }
}

TEST_F(AdaptersTest, ABreakPausesTheGameUntilItEnds) {
    GameObject& owner = GameObject::create("Asker");
    AdsManager::ShowRewardedWithSubstitution(
        &owner, [](bool) {}, "Revive");
    const double scaled = Time::time();
    frames(30);
    EXPECT_TRUE(Time::paused());
    // Compared exactly, because scaled time must not move at all during the break.
    EXPECT_EQ(Time::time(), scaled);
    AdsManager::CloseAd();
    EXPECT_FALSE(Time::paused()) << "closed early, the game goes on too";
    AdsManager::ShowInterstitial("none");
    EXPECT_TRUE(Time::paused());
    frames(40);
    EXPECT_FALSE(Time::paused());
}

TEST_F(AdaptersTest, TheTermsFlagIsStoredAndOnlyOneMeansAccepted) {
    EXPECT_FALSE(AdsManager::UserAcceptTerms()) << "not accepted until the player says so";
    AdsManager::SetUserAcceptTerms(true);
    // The default of -1 tells a stored value from a key that was never written.
    EXPECT_EQ(Prefs::getInt("UserAcceptTerms", -1), 1);
    EXPECT_TRUE(AdsManager::UserAcceptTerms());
    AdsManager::ShowInterstitial("none");
    EXPECT_TRUE(log.contains("ads: interstitial none"));
    // The plain text is also the beginning of the non-personalised line, so only this check tells
    // the two apart. It must come before the second interstitial, as the log is not cleared in
    // between.
    EXPECT_FALSE(log.contains("non-personalised"));
    AdsManager::SetUserAcceptTerms(false);
    EXPECT_FALSE(AdsManager::UserAcceptTerms());
    Prefs::setInt("UserAcceptTerms", 7); // a damaged value
    EXPECT_FALSE(AdsManager::UserAcceptTerms());
    AdsManager::ShowInterstitial("none");
    EXPECT_TRUE(log.contains("ads: interstitial none (non-personalised)"));
}

TEST_F(AdaptersTest, NobodyIsCalledWhenTheAskerIsGone) {
    GameObject& owner = GameObject::create("Asker");
    int calls = 0;
    AdsManager::ShowRewardedWithSubstitution(
        &owner, [&](bool) { ++calls; }, "Skill");
    destroy(&owner);
    // The break outlives its asker; 70 frames take it past its end, when the callback would have
    // been due.
    frames(70);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdaptersTest, AnalyticsEventsAreWrittenAsJsonLinesInTheProfile) {
    tftest::TempFolder profile;
    ASSERT_TRUE(Prefs::open(profile.path()));
    AnalyticsManager::LogEvent("level_start", {{"level_number", 4}});
    AnalyticsManager::LogEvent("level_finish", {{"level_number", 4}, {"result", std::string("lose")}});
    std::ifstream in(profile.path() / "analytics.jsonl");
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_EQ(a, R"({"event":"level_start","params":{"level_number":4}})");
    EXPECT_EQ(b, R"({"event":"level_finish","params":{"level_number":4,"result":"lose"}})");
    EXPECT_TRUE(log.contains(R"(analytics: {"event":"level_start","params":{"level_number":4}})"));
    // Lets go of this test's folder and switches to the in-memory store, so that later tests do
    // not write here.
    Prefs::close();
    Prefs::openInMemory();
}

} // namespace
