// The first level played to its win in the real game scene, by the autoplay bot through the
// player's own controls: the menu's play button, the first-touch wait, the punch tutorial, the
// stick and the punch button, and the reward screen's skip.
#include "game/combat/FighterController.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/LevelManager.h"
#include "game/scenes/Autoplay.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/CommandLine.h"
#include "tests/support/game/GameScene.h"

using namespace engine;

namespace {

class AutoplayTest : public tftest::GameSceneFixture<> {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        scenes::AutoplayBot::won = scenes::AutoplayBot::lost = 0;
        AppOptions::current().autoplay = true;
    }
    void TearDown() override {
        AppOptions::current().autoplay = false;
        GameSceneFixture::TearDown();
    }
};

TEST_F(AutoplayTest, TheBotWinsTheFirstLevelInTheRealScene) {
    Prefs::setInt("LevelId", 0);
    world().loadSceneNow(scenes::kGameScene);
    // Two game-minutes at most; the first level takes the bot seconds.
    for (int f = 0; f < 60 * 120 && scenes::AutoplayBot::won + scenes::AutoplayBot::lost == 0; ++f)
        frames(1);
    EXPECT_EQ(scenes::AutoplayBot::won, 1);
    EXPECT_EQ(scenes::AutoplayBot::lost, 0);
    EXPECT_TRUE(log.contains("autoplay: 1 won, 0 lost"));
    EXPECT_EQ(LevelManager::lvlCounter, 1) << "the win moved the sequence on";
    EXPECT_EQ(Prefs::getInt("LevelId", 0), 1);
    ASSERT_TRUE(ClaimUI::Instance);
    EXPECT_TRUE(ClaimUI::Instance->isWin);
}

} // namespace
