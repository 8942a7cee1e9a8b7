// The screens a player meets around a fight, in the real game scene: the loss screen offers no
// claim, the skill's banner hides no fighter, and the other screens that must not get in the way.
#include "adapters/AdsManager.h"
#include "game/flow/ClaimUI.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "tests/game_scene/GameSceneTest.h"

#include <string>
#include <vector>

namespace {

using gametest::GameSceneTest;

class PlayerScreens : public GameSceneTest {
  protected:
    static bool rewardShown() { return ClaimUI::Instance && ClaimUI::Instance->claimUI->activeInHierarchy(); }
    // The player falls and lets the revive offer run out: the level is lost.
    void loseTheLevel() {
        dropOff(player());
        ASSERT_TRUE(runUntil(60 * 8, [] { return rewardShown(); }));
        ASSERT_FALSE(ClaimUI::Instance->isWin);
    }
    // Every bone of every fighter of the level, the player's included.
    std::vector<engine::Rigidbody*> fighterBones() {
        std::vector<engine::Rigidbody*> bones =
            player().gameObject().getComponentsInChildren<engine::Rigidbody>();
        for (std::size_t i = 0; i < level().enemies.size(); ++i)
            for (auto* rb :
                 enemy(static_cast<int>(i)).gameObject().getComponentsInChildren<engine::Rigidbody>())
                bones.push_back(rb);
        return bones;
    }
};

TEST_F(PlayerScreens, ALossOffersNoClaimAndNoAdvertisementPaysIt) {
    startFight(1);
    LevelManager::Main->InitEnemies();
    dropOff(enemy(0)); // one enemy knocked off: the level has money on it
    frames(30);
    loseTheLevel();
    ASSERT_GT(ClaimUI::Instance->addMoney, 0) << "the level had money on it";
    frames(120); // "No, thanks" shows
    EXPECT_EQ(button("ClaimButton"), nullptr) << "no pressable claim on LEVEL FAILED";
    ASSERT_NE(button("NoThanks"), nullptr);
    const int money = MenuUI::Main->Money();
    ClaimUI::Instance->Claim(); // a stray press reaching the hidden button
    EXPECT_EQ(AdsManager::showing(), AdsManager::Kind::None);
    ClaimUI::Instance->GetReward(); // a reward that arrives anyway
    EXPECT_EQ(MenuUI::Main->Money(), money);
    EXPECT_TRUE(rewardShown()) << "the loss screen stays until its own choice";
}

TEST_F(PlayerScreens, AWinStillOffersTheClaim) {
    startFight(0);
    dropEveryEnemy();
    ASSERT_TRUE(runUntil(240, [] { return rewardShown(); }));
    ASSERT_TRUE(ClaimUI::Instance->isWin);
    EXPECT_NE(button("ClaimButton"), nullptr);
}

TEST_F(PlayerScreens, TheSkillsBannerHidesNoFighter) {
    engine::Prefs::setInt("SkinSkill0", 1); // the Boxer's gloves, a 6 s skill with a banner
    startFight(3);
    LevelManager::gameState = GameState::Game;
    SkillUI& ui = *SkillUI::Instance;
    ui.Change(true);
    ui.CompleteTimer();
    ui.StartSkill();
    ASSERT_TRUE(ui.skillHint->activeInHierarchy()) << "the banner shows while the skill runs";
    auto* banner = ui.skillHint->getComponent<engine::RectTransform>();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_TRUE(banner && cam);
    int seen = 0;
    for (int f = 0; f < 120 && ui.skillHint->activeInHierarchy(); f += 10, frames(10))
        for (engine::Rigidbody* bone : fighterBones()) {
            engine::Vec3 p = cam->worldToScreenPoint(bone->position());
            if (p.z <= 0) continue;
            ++seen;
            EXPECT_FALSE(banner->containsScreenPoint({p.x, p.y}))
                << bone->gameObject().name() << " under the banner at frame " << f;
        }
    EXPECT_GT(seen, 0);
}

TEST_F(PlayerScreens, AnOwnedSkinIsNeverShownLockedAfterAnUnlockOnTheProgressDisplay) {
    // A win has just brought skin 1's progress to full: the menu shows the unlock.
    engine::Prefs::setFloat("Skin1", 1.f);
    LevelManager::showProgress = true;
    MenuUI::showSkinProg = 1;
    openScene(0);
    realSeconds(1.f);
    MenuUI& menu = *MenuUI::Main;
    ASSERT_EQ(menu.skinId, 1);
    ASSERT_TRUE(menu.startButtonObj->activeInHierarchy());
    // The player browses back to the Boxer and plays; the attempt ends and the menu opens again.
    menu.Left();
    realSeconds(0.5f);
    ASSERT_EQ(menu.skinId, 0);
    openScene(0);
    realSeconds(1.f);
    EXPECT_EQ(MenuUI::Main->skinId, 0);
    EXPECT_TRUE(MenuUI::Main->startButtonObj->activeInHierarchy()) << "PLAY for the Boxer";
    EXPECT_FALSE(MenuUI::Main->progressBar->activeInHierarchy()) << "no LOCKED bar on an owned skin";
}

} // namespace
