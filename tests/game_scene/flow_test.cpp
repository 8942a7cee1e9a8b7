// The level flow's edge cases in the real game scene: the win screen names the level just won; a
// revived player falling during the win's wait still wins, once; a revive keeps the interstitial
// away after the win; a retry of a free-for-all level is fought against the player again; and the
// player's get-up at the win and after a revive keeps its feet on the floor.
#include "adapters/AdsManager.h"
#include "game/combat/EnemyController.h"
#include "game/flow/ClaimUI.h"
#include "game/skills/SkillUI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "tests/game_scene/GameSceneTest.h"

#include <algorithm>
#include <string>

namespace {

using gametest::GameSceneTest;

class FlowTest : public GameSceneTest {
  protected:
    int finishes(const std::string& result) {
        int n = 0;
        for (const auto& e : log.entries())
            if (e.text.find("\"event\":\"level_finish\"") != std::string::npos &&
                (result.empty() || e.text.find("\"result\":\"" + result + "\"") != std::string::npos))
                ++n;
        return n;
    }
    bool rewardShown() { return ClaimUI::Instance && ClaimUI::Instance->claimUI->activeInHierarchy(); }
    // The player falls, and the revive offer is paid for with a rewarded advertisement.
    void fallAndRevive() {
        dropOff(player());
        ASSERT_TRUE(runUntil(60, [] { return LevelManager::Main->receiveWindow->activeSelf(); }));
        engine::Button* revive = button("ReviveButton");
        ASSERT_TRUE(revive);
        revive->onClick.invoke();
        ASSERT_TRUE(runUntil(60 * 5, [] { return LevelManager::isRestarted.value(); }))
            << "the advertisement paid";
        realSeconds(1.2f); // back on the arena, the revive's protection over
        ASSERT_FALSE(LevelManager::Main->isLost);
    }
    // Every punch-boost step of the attempts so far (stored rounds spent or missed boosts).
    static int punchSteps() {
        return LevelManager::punchIgnoreCount - engine::Prefs::getInt("PunchCount", 0);
    }
};

TEST_F(FlowTest, TheWinScreenNamesTheLevelJustWon) {
    startFight(0);
    engine::Text* header = nullptr;
    engine::World::current().forEachObject([&](engine::GameObject& go) {
        if (go.name() == "LevelNumber") header = go.getComponent<engine::Text>();
    });
    ASSERT_TRUE(header);
    frames(1);
    EXPECT_EQ(header->text, "LEVEL 1");
    dropEveryEnemy();
    ASSERT_TRUE(runUntil(180, [&] { return rewardShown(); }));
    EXPECT_TRUE(ClaimUI::Instance->isWin);
    EXPECT_EQ(engine::Prefs::getInt("LevelId", 0), 1) << "the next level is stored";
    frames(1);
    EXPECT_EQ(header->text, "LEVEL 1") << "still the level just won";
}

TEST_F(FlowTest, ThePlayersGetUpAtTheWinAndAfterAReviveKeepsItsFeetOnTheFloor) {
    // How far the player's lowest bone goes below the floor's top (y 0) over `count` frames. The
    // get-up is shown with the floor's collisions off, so only its poses keep the feet up; a few
    // centimetres (a foot's own thickness) pass unseen.
    auto deepest = [this](int count) {
        float lowest = 0;
        for (int f = 0; f < count; ++f) {
            frames(1);
            for (auto* rb : player().gameObject().getComponentsInChildren<engine::Rigidbody>(true))
                lowest = std::min(lowest, rb->position().y);
        }
        return -lowest;
    };
    startFight(0);
    frames(30);
    dropEveryEnemy();
    EXPECT_LT(deepest(150), 0.05f) << "the win's get-up";
    ASSERT_TRUE(rewardShown());

    relaunch();
    startFight(0);
    dropOff(player());
    ASSERT_TRUE(runUntil(60, [] { return LevelManager::Main->receiveWindow->activeSelf(); }));
    button("ReviveButton")->onClick.invoke();
    ASSERT_TRUE(runUntil(60 * 5, [] { return LevelManager::isRestarted.value(); }))
        << "the advertisement paid";
    EXPECT_LT(deepest(90), 0.05f) << "the revive's get-up";
}

TEST_F(FlowTest, ARevivedPlayerFallingDuringTheWinsWaitWinsOnceAndSeesNoInterstitial) {
    engine::Prefs::setInt("LevelId", 3); // past the first three levels, which never show one
    startFight(3);
    fallAndRevive();
    const int stepsBefore = punchSteps();
    dropEveryEnemy();
    ASSERT_TRUE(runUntil(30, [] { return LevelManager::Main->winning; }));
    dropOff(player()); // during the one-second wait
    ASSERT_TRUE(runUntil(240, [&] { return rewardShown(); }));
    frames(60);
    EXPECT_TRUE(ClaimUI::Instance->isWin);
    EXPECT_EQ(finishes("win"), 1);
    EXPECT_EQ(finishes("lose"), 0);
    EXPECT_EQ(punchSteps() - stepsBefore, 1) << "the punch boost counts one level";
    EXPECT_TRUE(FighterController::reviveUsed) << "the win's reset keeps the paid revive";
    // Leaving the reward screen after a paid revive shows no interstitial.
    ASSERT_TRUE(runUntil(180, [] { return ClaimUI::Instance->noThanksBut->activeSelf(); }));
    button("NoThanks")->onClick.invoke();
    EXPECT_NE(AdsManager::showing(), AdsManager::Kind::Interstitial);
}

TEST_F(FlowTest, WithoutAReviveTheSameWinEndsInAnInterstitial) {
    engine::Prefs::setInt("LevelId", 3);
    startFight(3);
    dropEveryEnemy();
    ASSERT_TRUE(runUntil(240, [&] { return rewardShown(); }));
    ASSERT_TRUE(runUntil(180, [] { return ClaimUI::Instance->noThanksBut->activeSelf(); }));
    button("NoThanks")->onClick.invoke();
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::Interstitial);
}

TEST_F(FlowTest, TheRetryOfALostFreeForAllIsFoughtAgainstThePlayerToo) {
    const int brawl = 3; // everybody against everybody
    startFight(brawl);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
        ASSERT_EQ(level().type, LevelType::EverythingToEverything);
        // A free-for-all fights once its enemies are initialised (the first blow does it).
        LevelManager::Main->InitEnemies();
        bool targeted = runUntil(120, [&] {
            for (const auto& e : level().enemies)
                if (auto* r = e->gameObject().getComponent<Redirector>();
                    r && r->enemyController && r->enemyController->target.get() == &player())
                    return true;
            return false;
        });
        EXPECT_TRUE(targeted) << "an enemy goes for the player";
        if (attempt == 1) break;
        // Lost: the player falls, lets the revive offer run out and leaves the loss screen; the
        // game scene is loaded again for the retry, as the game does it.
        dropOff(player());
        ASSERT_TRUE(runUntil(60 * 7, [&] { return rewardShown(); }));
        EXPECT_FALSE(ClaimUI::Instance->isWin);
        ASSERT_TRUE(runUntil(180, [] { return ClaimUI::Instance->noThanksBut->activeSelf(); }));
        const LevelManager* lost = LevelManager::Main.get();
        button("NoThanks")->onClick.invoke();
        ASSERT_TRUE(runUntil(60 * 4, [&] { return LevelManager::Main && LevelManager::Main.get() != lost; }));
        frames(2);
        LevelManager::Main->StartButton();
        LevelManager::gameState = GameState::Game;
        frames(2);
    }
}

} // namespace

namespace {

// A skill bought during a fight starts once: when the player closes the "skill unlocked"
// pop-up, with time running again, not also under the paused pop-up.
TEST_F(FlowTest, ASkillUnlockedInAFightStartsOnceWhenItsPopUpCloses) {
    const int arrowSkin = 10;
    engine::Prefs::setInt("SkinId", arrowSkin); // worn, its skill still locked
    startFight(3);
    SkillUI& ui = *SkillUI::Instance;
    ui.Change(true);
    ASSERT_TRUE(runUntil(60 * 12, [&] { return ui.canUseSkill; }));
    ASSERT_TRUE(ui.block->activeInHierarchy()) << "a locked skill is ready under its offer";
    ui.block->getComponent<engine::Button>()->onClick.invoke();
    ASSERT_TRUE(runUntil(60 * 5, [&] { return ui.blockWin->activeInHierarchy(); }))
        << "the advertisement paid";
    EXPECT_EQ(engine::Prefs::getInt("SkinSkill10", 0), 1);
    EXPECT_TRUE(engine::Time::paused()) << "the pop-up pauses the fight";
    EXPECT_FALSE(log.contains("skill started: ArrowSkill")) << "not under the paused pop-up";
    frames(3);
    button("Close")->onClick.invoke();
    EXPECT_FALSE(engine::Time::paused());
    EXPECT_EQ(log.count("skill started: ArrowSkill"), 1);
    frames(3);
    EXPECT_EQ(log.count("skill started: ArrowSkill"), 1);
}

// After a win the menu shows the progress towards the next skin; its skill panel is about that
// skin throughout: picture, hint, offer and the skill the offer unlocks.
TEST_F(FlowTest, TheSkillPanelOfTheProgressDisplayUnlocksTheSkinItShows) {
    LevelManager::showProgress = true;
    MenuUI::showSkinProg = 2; // the hulk's progress, while the boxer (skin 0) is worn
    openScene(1);
    MenuUI& menu = *MenuUI::Main;
    menu.ChangeSuperPower();
    EXPECT_TRUE(menu.skillsObj[2]->activeSelf());
    EXPECT_FALSE(menu.skillsObj[0]->activeSelf());
    EXPECT_EQ(menu.hintText->text, menu.skillTexts[2]);
    EXPECT_EQ(menu.skillPanelSkin(), 2);
    menu.ShowReward(RewardWait::Skill);
    ASSERT_TRUE(runUntil(60 * 5, [] { return engine::Prefs::getInt("SkinSkill2", 0) == 1; }))
        << "the shown skin's skill is unlocked";
    EXPECT_EQ(engine::Prefs::getInt("SkinSkill0", 0), 0);
}

} // namespace
