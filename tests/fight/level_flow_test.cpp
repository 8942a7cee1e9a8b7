// The level flow on stub characters: targets by mode, removal and pay, win, fall, revive offer,
// rate-us and the punch power-up count.
#include "StubFight.h"
#include "adapters/AdsManager.h"
#include "game/flow/RateUsClock.h"
#include "platform/prefs/Prefs.h"

#include <limits>

using namespace engine;
using namespace stubfight;

namespace {

// Plays whole level attempts on stub characters: start() builds the flow and brings it into the
// fight, a test then drops an enemy or the player below the floor, and a number of frames lets the
// flow notice and react. Results are read from the windows, the money, Prefs and the analytics
// lines in the log. Much of the state is static or stored in Prefs, so a test that plays more than
// one attempt has to set or clear it between them, and stored values must be in place before
// start().
class LevelFlowTest : public StubFlowTest {
  protected:
    // Each setup gives the level type, the size of each team and, for Command levels, the player's
    // team. The game state is set after StartButton(), and the last frame already runs as a fight,
    // so a level can be won before this returns.
    Flow start(const std::vector<LevelSetup>& setups) {
        Flow f = makeFlow(setups);
        frames(1);
        f.manager->StartButton();
        LevelManager::gameState = GameState::Game;
        frames(1);
        return f;
    }
    // Only moves the hip below the fall height of -2; the fall is noticed when the next frame
    // runs.
    void fall(Flow& f) { f.player->hip()->setPosition({0, -2.5f, 0}); }
};

TEST_F(LevelFlowTest, SimpleLevelWonByKnockingBothEnemiesOffPaysOnceAndOpensTheRewardScreen) {
    // The second level is there so that the win leads on to index 1 and does not wrap back to 0.
    Flow f = start({{LevelType::Simple, {2}}, {LevelType::Simple, {1}}});
    EXPECT_TRUE(log.contains(R"(analytics: {"event":"level_start","params":{"level_number":1}})"));
    drop(*f.teams[0][0]);
    frames(3); // still below -2 on later frames: paid once
    EXPECT_EQ(f.menu->Money(), 10);
    EXPECT_EQ(f.levels[0]->moneyPlaced, 10);
    EXPECT_FALSE(f.claim->claimUI->activeSelf());
    drop(*f.teams[0][1]);
    frames(2);
    EXPECT_EQ(f.menu->Money(), 20);
    EXPECT_EQ(LevelManager::gameState, GameState::Menu) << "the win sequence has begun";
    EXPECT_FALSE(f.levels[0]->enabled()) << "the win is declared once";
    // 70 frames at 60 a second are about 1.17 s, a little more than the celebration.
    frames(70); // 1 s of celebration
    EXPECT_TRUE(f.claim->claimUI->activeSelf());
    EXPECT_TRUE(f.claim->winUI->activeSelf());
    EXPECT_FALSE(f.claim->loseUI->activeSelf());
    EXPECT_EQ(f.claim->levelMoneyText->text, "20");
    EXPECT_EQ(LevelManager::lvlCounter, 1);
    EXPECT_EQ(Prefs::getInt("LevelId"), 1);
    EXPECT_TRUE(
        log.contains(R"(analytics: {"event":"level_finish","params":{"level_number":1,"result":"win"}})"))
        << "the number of the level just played";
}

TEST_F(LevelFlowTest, AWinIsStoredBeforeAnalyticsHearsOfIt) {
    Flow f = start({{LevelType::Simple, {1}}, {LevelType::Simple, {1}}});
    // Starts at -1 so that a report that never came cannot pass for a stored level.
    int storedAtReport = -1;
    // Runs while the line is being logged, so it sees what Prefs held at that moment and not at
    // the end of the test.
    log.onLine = [&](const engine::LogEntry& e) {
        if (e.text.find(R"("event":"level_finish")") != std::string::npos)
            storedAtReport = Prefs::getInt("LevelId", -1);
    };
    drop(*f.teams[0][0]);
    frames(70);
    // The callback refers to a local variable of this test and must not outlive it.
    log.onLine = nullptr;
    EXPECT_TRUE(
        log.contains(R"(analytics: {"event":"level_finish","params":{"level_number":1,"result":"win"}})"));
    EXPECT_EQ(storedAtReport, 1) << "the next level was stored when the win was reported";
}

TEST_F(LevelFlowTest, WinningTheLastLevelWrapsToTheFirst) {
    // Must be stored before start(), which takes the current level from it.
    Prefs::setInt("LevelId", 1);
    Flow f = start({{LevelType::Simple, {1}}, {LevelType::Simple, {1}}});
    ASSERT_EQ(LevelManager::lvlCounter, 1);
    f.levels[1]->enemies[0]->gameObject().getComponent<Redirector>()->hip()->setPosition({0, -3, 0});
    frames(70);
    // There are two levels, so the one after index 1 is index 0 again.
    EXPECT_EQ(LevelManager::lvlCounter, 0);
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(Prefs::getInt("LevelId", -1), 0);
}

TEST_F(LevelFlowTest, AnEmptyLevelIsWonOnItsFirstCheckedFrame) {
    Flow f = start({{LevelType::Simple, {}}});
    EXPECT_FALSE(f.levels[0]->enabled());
    EXPECT_EQ(LevelManager::gameState, GameState::Menu);
}

TEST_F(LevelFlowTest, TeamMatesInACommandLevelDoNotBlockTheWin) {
    // Team 0 is the player's and has one mate; team 1 has the two opponents that must fall.
    Flow f = start({{LevelType::Command, {1, 2}, 0}});
    f.levels[0]->InitEnemies();
    EXPECT_EQ(f.teams[0][0]->bodyTransform()->gameObject().tag(), "Untagged")
        << "the player never targets a mate";
    EXPECT_EQ(f.teams[1][0]->outlineLayer, 1) << "the first opposing team gets outline 1";
    drop(*f.teams[1][0]);
    drop(*f.teams[1][1]);
    frames(2);
    EXPECT_FALSE(f.levels[0]->enabled());
    EXPECT_TRUE(f.teams[0][0]->gameObject().activeSelf()) << "the mate is still standing";
}

TEST_F(LevelFlowTest, GetTargetInEachMode) {
    {
        Flow f = start({{LevelType::Simple, {2}}});
        Level& level = *f.levels[0];
        EXPECT_EQ(level.GetTarget(f.teams[0][0]), f.player);
        EXPECT_EQ(level.GetTarget(f.teams[0][1]), f.player) << "every enemy attacks the player";
        f.teams[0][1]->IsNarutoSkill = true;
        EXPECT_EQ(level.GetTarget(f.teams[0][1]), f.teams[0][0]) << "a clone takes the first active enemy";
        // Each block builds a flow of its own, so the world and the stored values are cleared
        // before the next one.
        world().reset();
        Prefs::openInMemory();
    }
    {
        Flow f = start({{LevelType::EverythingToEverything, {3}}});
        Level& level = *f.levels[0];
        auto* a = f.teams[0][0];
        auto* b = f.teams[0][1];
        auto* c = f.teams[0][2];
        EXPECT_EQ(level.GetTarget(a), f.player) << "the first to ask gets the player";
        EXPECT_TRUE(FighterController::haveTarget);
        // GetTarget() returns a target but does not set it on the asker, so the test does. With it
        // a is busy, which leaves c as the free member for b.
        a->enemyController->target = f.player;
        EXPECT_EQ(level.GetTarget(b), c) << "the first free member other than the asker";
        EXPECT_EQ(c->enemyController->target.get(), b) << "the two now face each other";
        // The clone of the player gets no target only when no member of the first team is active.
        c->IsNarutoSkill = true;
        // Completes the pair, so that neither a nor b is free when the clone asks.
        b->enemyController->target = c;
        EXPECT_EQ(level.GetTarget(c), a) << "busy members are still returned";
        a->gameObject().setActive(false);
        b->gameObject().setActive(false);
        EXPECT_EQ(level.GetTarget(c), nullptr);
        world().reset();
        Prefs::openInMemory();
        // Static, so it outlives the world. Left true, it would make the player look taken in the
        // Command block, and y would not be given the player.
        FighterController::haveTarget = false;
    }
    {
        Flow f = start({{LevelType::Command, {1, 2}, 0}});
        Level& level = *f.levels[0];
        auto* mate = f.teams[0][0];
        auto* x = f.teams[1][0];
        auto* y = f.teams[1][1];
        EXPECT_EQ(level.GetTarget(mate), x) << "a mate goes for a free opponent";
        // As in the mode above, the chosen fighter is turned towards the asker at once.
        EXPECT_EQ(x->enemyController->target.get(), mate);
        EXPECT_EQ(level.GetTarget(y), f.player) << "the first opponent without the player gets the player";
        // The player was handed out to y just now, so x has to take somebody else from the
        // player's team.
        EXPECT_EQ(level.GetTarget(x), mate) << "then the opponents go for the player's team";
    }
}

TEST_F(LevelFlowTest, RemovingTheEnemyThatHadThePlayerFreesThePlayerForTheNext) {
    Flow f = start({{LevelType::EverythingToEverything, {3}}});
    // Hands out the targets in order: a gets the player, and b and c are paired with each other.
    f.levels[0]->InitEnemies();
    auto* a = f.teams[0][0];
    ASSERT_EQ(a->enemyController->target.get(), f.player);
    auto* b = f.teams[0][1];
    auto* c = f.teams[0][2];
    ASSERT_EQ(b->enemyController->target.get(), c);
    f.levels[0]->KillEnemy(a);
    // Removing the one fighter that had the player must also clear the shared flag, or nobody
    // could be given the player again.
    EXPECT_FALSE(FighterController::haveTarget);
    // One of a pair is removed: the survivor is given a new target at once (the player is free).
    f.levels[0]->KillEnemy(b);
    EXPECT_EQ(c->enemyController->target.get(), f.player);
}

TEST_F(LevelFlowTest, ABodyWithANonFiniteStateLeavesTheFightAsIfItHadFallen) {
    Flow f = start({{LevelType::Simple, {2}}});
    // Every ordered comparison with NaN is false, so a test for a height below -2 alone would
    // never see such a body fall.
    float nan = std::numeric_limits<float>::quiet_NaN();
    f.teams[0][0]->hip()->setLocalPosition({nan, nan, nan});
    frames(1);
    EXPECT_FALSE(f.teams[0][0]->gameObject().activeSelf());
    EXPECT_EQ(f.levels[0]->moneyPlaced, 10) << "removed like a fallen enemy";
    EXPECT_TRUE(log.contains("Character 'E0_0' has a non-finite body state and leaves the fight"));
    // One broken coordinate is enough; the height is a normal 0 here.
    f.player->hip()->setLocalPosition({nan, 0, 0});
    frames(1);
    EXPECT_TRUE(f.manager->isLost) << "the player's broken body counts as a fall";
}

TEST_F(LevelFlowTest, FallingOpensTheReviveOfferWhichExpiresIntoTheLossScreen) {
    Flow f = start({{LevelType::Simple, {2}}});
    fall(f);
    frames(1);
    EXPECT_TRUE(f.manager->isLost);
    EXPECT_TRUE(f.reviveWindow->activeSelf());
    EXPECT_NEAR(f.manager->timer, 5.f, 0.05f);
    f.manager->KillPlayer(); // the water calls it again without checking: nothing changes
    // 150 frames are 2.5 of the 5 seconds, so half of the fill is left. The 160 further on bring
    // it to about 5.2 s, just past the end of the offer.
    frames(150);
    EXPECT_NEAR(f.fill->fillAmount(), 0.5f, 0.03f);
    EXPECT_FALSE(f.claim->claimUI->activeSelf());
    frames(160);
    EXPECT_FALSE(f.reviveWindow->activeSelf());
    EXPECT_TRUE(f.claim->claimUI->activeSelf());
    EXPECT_TRUE(f.claim->loseUI->activeSelf());
    EXPECT_FALSE(f.levels[0]->gameObject().activeSelf());
    // One report, although KillPlayer() ran twice and the offer expired after that.
    EXPECT_EQ(log.count(R"(analytics: {"event":"level_finish","params":{"level_number":1,"result":"lose"}})"),
              1);
}

TEST_F(LevelFlowTest, APaidReviveReplaysAWinThatCameDuringTheOffer) {
    Flow f = start({{LevelType::Simple, {1}}});
    fall(f);
    frames(1);
    // The last enemy falls while the offer is open. The win is only remembered in wasCompleted and
    // is shown once the revive is through.
    drop(*f.teams[0][0]);
    frames(70);
    EXPECT_TRUE(f.manager->wasCompleted);
    EXPECT_FALSE(f.claim->claimUI->activeSelf()) << "nothing visible while the offer is open";
    f.menu->ShowReward(RewardWait::Revive);
    frames(40);                                       // the simulated advertisement runs to its end
    f.player->hip()->setLocalPosition({0, 0.95f, 0}); // the stub's hip does not follow the body by itself
    EXPECT_TRUE(LevelManager::isRestarted);
    EXPECT_TRUE(LevelManager::powerUpRestart);
    EXPECT_FALSE(f.reviveWindow->activeSelf());
    EXPECT_EQ(f.player->transform().child(1)->position(), FighterController::kRevivePoint);
    // The celebration runs again after the revive, so the reward screen needs its second once
    // more.
    frames(70);
    EXPECT_TRUE(f.claim->claimUI->activeSelf());
    EXPECT_TRUE(f.claim->winUI->activeSelf());
}

TEST_F(LevelFlowTest, ASecondFallAfterAReviveIsLostAtOnce) {
    Flow f = start({{LevelType::Simple, {1}}});
    fall(f);
    frames(1);
    // Called directly, without the advertisement.
    f.manager->RestartWithPowerUp();
    // The hip must be up again before the fall check resumes, or the old position would count as a
    // second fall.
    f.player->hip()->setPosition({0, 1, 2});
    frames(70); // the revive phase ends and the fall check runs again
    ASSERT_FALSE(f.manager->isLost);
    fall(f);
    frames(1);
    EXPECT_FALSE(f.reviveWindow->activeSelf());
    EXPECT_TRUE(f.claim->loseUI->activeSelf());
}

TEST_F(LevelFlowTest, RateUsAfterTheWinThatMakesTheCounterThree) {
    struct Case {
        int rateUs;
        bool postponedUntilLater;
        int startLevel;
        bool shown;
    } cases[] = {
        {0, false, 2, true},  // never answered, the win makes lvlCounter 3
        {1, false, 2, false}, // already rated
        {0, false, 1, false}, // another level
        {-1, true, 5, false}, // postponed and the date lies ahead
        {-1, false, 5, true}, // postponed and the date has passed
    };
    for (const Case& c : cases) {
        world().reset();
        Prefs::openInMemory();
        Prefs::setInt("RateUs", c.rateUs);
        // The level index before the win: starting at 2, the win makes the counter 3. The
        // postponed cases start at 5, so there it is the date that decides and not the counter.
        Prefs::setInt("LevelId", c.startLevel);
        // Dates as the menu stores them: ticks of the UTC instant.
        long long now = RateUsClock::nowTicks();
        if (c.rateUs == -1)
            Prefs::setString("RateUsNext",
                             std::to_string(c.postponedUntilLater ? now + 36000000000LL : now - 10));
        // These are static and survive the reset, so an earlier case could change how this one
        // runs.
        LevelManager::isRestarted = LevelManager::powerUpRestart = false;
        // Eight levels keep index 5 and the level after it inside the list.
        std::vector<LevelSetup> setups(8, LevelSetup{LevelType::Simple, {1}});
        Flow f = start(setups);
        drop(*f.levels[static_cast<std::size_t>(c.startLevel)]
                  ->enemies[0]
                  ->gameObject()
                  .getComponent<Redirector>());
        frames(70);
        EXPECT_EQ(f.rateUs->activeSelf(), c.shown) << "RateUs " << c.rateUs << " level " << c.startLevel;
        // Exactly one of the two windows is open after the win.
        EXPECT_EQ(f.claim->claimUI->activeSelf(), !c.shown) << "the reward screen waits for the answer";
    }
}

TEST_F(LevelFlowTest, PunchCountGoesDownPerFinishedLevelAndIgnoredLevelsAreCounted) {
    Prefs::setInt("PunchCount", 2);
    Flow f = start({{LevelType::Simple, {1}}, {LevelType::Simple, {1}}});
    EXPECT_TRUE(LevelManager::powerUpRestart) << "a stored punch boost is active in the attempt";
    drop(*f.teams[0][0]);
    frames(70);
    EXPECT_EQ(Prefs::getInt("PunchCount"), 1);
    EXPECT_EQ(LevelManager::punchIgnoreCount, 0);
    // A fall after the win changes nothing in that attempt; the next attempt, lost without a
    // boost, counts a level the boost was missed.
    f.manager->KillPlayer();
    EXPECT_EQ(Prefs::getInt("PunchCount"), 1);
    // With no boost left, the loss below counts as a missed one, and the stored count must stay at
    // 0 instead of going negative.
    Prefs::setInt("PunchCount", 0);
    Flow next = start({{LevelType::Simple, {1}}});
    LevelManager::isRestarted = true; // the fall is a loss at once
    next.manager->KillPlayer();
    EXPECT_EQ(Prefs::getInt("PunchCount"), 0);
    EXPECT_EQ(LevelManager::punchIgnoreCount, 1);
}

TEST_F(LevelFlowTest, TheRewardScreenButtonsReloadTheGameScene) {
    int loads = 0;
    // Stands in for the real game scene and only counts how often it is loaded.
    world().registerScene("SampleScene", 1, [&] { ++loads; });
    Flow f = start({{LevelType::Simple, {1}}});
    // Both flags are set first, so the checks at the end prove that leaving the reward screen
    // clears them.
    LevelManager::isRestarted = true;
    FighterController::reviveUsed = true;
    f.claim->Init(true, 10);
    f.claim->Skip();
    // The load is counted after a frame has run, not straight after Skip().
    frames(1);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(LevelManager::isRestarted);
    EXPECT_FALSE(FighterController::reviveUsed);
}

} // namespace
