// The menu in the real game scene across a restart of the game: what the player earned and chose
// (money, upgrades, the shown skin and its progress, the next level) is read back from the store
// on disk; the stars over the fighter and the fight controls follow the menu.
#include "adapters/AdsManager.h"
#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/menu/HeadStars.h"
#include "game/menu/MenuUI.h"
#include "game/scenes/GameScenes.h"
#include "game/skills/RageUI.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/game/GameScene.h"

#include <string>

namespace {

class Restart : public tftest::GameSceneFixture<> {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        AdsManager::setBreakSeconds(0.5, 0.5);
        ASSERT_TRUE(engine::Prefs::open(profile.path()));
    }
    MenuUI& openGameScene() {
        world().loadSceneNow(scenes::kGameScene);
        frames(2);
        return *MenuUI::Main;
    }
    // Quits and starts the game again on the same profile folder.
    MenuUI& restartGame() {
        relaunch(); // and SetUp opens the same profile again
        return openGameScene();
    }
    static HeadStars& starsOverPlayer(MenuUI& menu) {
        Redirector* player = FighterController::Main->gameObject().getComponentInParent<Redirector>();
        HeadStars* stars = addHeadStars(*player, menu);
        EXPECT_NE(stars, nullptr);
        return *stars;
    }
    static int lit(const HeadStars& stars) {
        int n = 0;
        for (const auto& s : stars.stars)
            n += s && s->activeSelf() ? 1 : 0;
        return n;
    }
    static std::string textOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }

    tftest::TempFolder profile;
};

} // namespace

TEST_F(Restart, EarnedAndChosenStateIsShownAfterRelaunch) {
    MenuUI* menu = &openGameScene();
    // Win the first level: the next level is stored and skin 1 gets half its progress.
    LevelManager::Main->StartButton();
    LevelManager::gameState = GameState::Game;
    LevelManager::Main->FinishLevel();
    frames(90);
    ASSERT_EQ(engine::Prefs::getInt("LevelId", -1), 1);
    ASSERT_FLOAT_EQ(engine::Prefs::getFloat("Skin1", 0.f), 0.5f);

    menu = &openGameScene(); // the next attempt
    menu->AddMoney(100);
    menu->Upgrade();        // 10
    menu->Upgrade();        // 30
    menu->UpgradeDefence(); // 10
    menu->SkipSkin();       // leave the progress display, then browse to skin 1
    menu->Right();
    const int money = menu->Money();
    ASSERT_EQ(menu->skinId, 1);

    MenuUI& after = restartGame();
    EXPECT_EQ(after.Money(), money);
    EXPECT_EQ(textOf(after.TextMoney), std::to_string(money));
    EXPECT_EQ(textOf(after.powerLevelText), "2 LVL");
    EXPECT_EQ(textOf(after.textMoneyPower), "50");
    EXPECT_EQ(textOf(after.defLvlText), "1 LVL");
    EXPECT_EQ(textOf(after.textMoneyDefence), "30");
    EXPECT_EQ(after.skinId, 1);
    EXPECT_TRUE(after.progressBar->activeSelf()) << "skin 1 is still locked";
    EXPECT_FALSE(after.startButtonObj->activeSelf());
    EXPECT_FLOAT_EQ(after.progressFill->fillAmount(), 0.5f);
    EXPECT_EQ(LevelManager::lvlCounter, 1);
    EXPECT_EQ(LevelManager::Main->CurrentLevel(), LevelManager::Main->levels[1].get());
    EXPECT_FALSE(LevelManager::showProgress) << "the progress display does not outlive the process";
}

TEST_F(Restart, StarsOverTheFighterCountTheUpgradesBoughtSoFar) {
    engine::Prefs::setFloat("PowerMultiple", 0.2f);
    engine::Prefs::setFloat("DefenceMultiple", 0.1f);
    MenuUI& menu = openGameScene();
    HeadStars& stars = starsOverPlayer(menu);
    Redirector* player = FighterController::Main->gameObject().getComponentInParent<Redirector>();
    EXPECT_EQ(stars.transform().parent(), player->headPoint()) << "the stars follow the head";
    EXPECT_EQ(lit(stars), 3);
    menu.AddMoney(1000);
    menu.UpgradeDefence();
    EXPECT_EQ(lit(stars), 4);
    menu.Upgrade();
    EXPECT_EQ(lit(stars), 4) << "only four stars";

    engine::Prefs::setFloat("PowerMultiple", 0.f); // a fresh player
    engine::Prefs::setFloat("DefenceMultiple", 0.f);
    MenuUI& fresh = openGameScene();
    EXPECT_EQ(lit(starsOverPlayer(fresh)), 0);
}

TEST_F(Restart, RageGaugeWaitsBehindTheMenuWithTheOtherFightControls) {
    openGameScene();
    RageUI* rage = engine::findObjectOfType<RageUI>(true);
    ASSERT_NE(rage, nullptr);
    EXPECT_FALSE(rage->gameObject().activeInHierarchy());
    LevelManager::Main->StartButton(); // the menu screen goes away
    frames(1);
    EXPECT_TRUE(rage->gameObject().activeInHierarchy());
}
