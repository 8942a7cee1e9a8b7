// Advertisement breaks in the real game scene, as on a phone: a break stops the game until it
// ends, so a revive paid for in the offer's last second is granted and the level is not lost;
// and nothing under the break takes the player's input, the skill key included.
#include "adapters/AdsManager.h"
#include "game/flow/ClaimUI.h"
#include "game/skills/SkillUI.h"
#include "tests/game_scene/GameSceneTest.h"

#include <string>

namespace {

using gametest::GameSceneTest;

class AdBreak : public GameSceneTest {
  protected:
    int logged(const std::string& text) {
        int n = 0;
        for (const auto& e : log.entries())
            n += e.text.find(text) != std::string::npos;
        return n;
    }
    static bool breakOn() { return AdsManager::showing() != AdsManager::Kind::None; }
    static void tapKey(engine::Key key) {
        engine::Input::feedKey(key, true);
        engine::World::current().runFrames(2);
        engine::Input::feedKey(key, false);
        engine::World::current().runFrames(2);
    }
};

TEST_F(AdBreak, ARevivePaidInTheOffersLastSecondIsGrantedAndTheLevelGoesOn) {
    AdsManager::setBreakSeconds(3.0, 2.0); // the desktop's own lengths: longer than what is left
    startFight(0);
    dropOff(player());
    ASSERT_TRUE(runUntil(60, [] { return LevelManager::Main->receiveWindow->activeSelf(); }));
    ASSERT_TRUE(runUntil(60 * 6, [] { return LevelManager::Main->timer < 0.8f; }));
    engine::Button* revive = button("ReviveButton");
    ASSERT_TRUE(revive);
    revive->onClick.invoke();
    ASSERT_TRUE(breakOn());
    const double scaledAtStart = engine::Time::time();
    realSeconds(1.5f);
    EXPECT_EQ(engine::Time::time(), scaledAtStart) << "the game stands still under the break";
    EXPECT_TRUE(engine::Time::paused());
    ASSERT_TRUE(runUntil(60 * 3, [] { return !breakOn(); }));
    EXPECT_FALSE(engine::Time::paused()) << "the game goes on when the break ends";
    realSeconds(1.2f); // back on the arena, the revive's protection over
    EXPECT_EQ(logged("\"result\":\"lose\""), 0) << "the level is not recorded as lost";
    EXPECT_TRUE(LevelManager::isRestarted) << "the revive was granted";
    EXPECT_FALSE(ClaimUI::Instance->claimUI->activeInHierarchy())
        << "no LEVEL FAILED behind the revived player";
    EXPECT_FALSE(LevelManager::Main->isLost);
}

TEST_F(AdBreak, TheSkillKeyUnderTheSkillsBreakNeitherRestartsNorReplacesIt) {
    AdsManager::setBreakSeconds(2.0, 1.0);
    // A skin whose skill is still locked: the charged button offers it for an advertisement.
    engine::Prefs::setFloat("Skin1", 1.f);
    engine::Prefs::setInt("SkinId", 1);
    startFight(0);
    SkillUI& ui = *SkillUI::Instance;
    ui.Change(true);
    ui.time = 0.01f; // the cool-down ends on the next frame
    ASSERT_TRUE(runUntil(10, [&] { return ui.block->activeInHierarchy(); }));
    tapKey(engine::Key::K);
    ASSERT_TRUE(breakOn());
    ASSERT_EQ(AdsManager::showingPlacement(), "Skill");
    const double left = AdsManager::secondsLeft();
    for (int i = 0; i < 3; ++i)
        tapKey(engine::Key::K);
    EXPECT_EQ(logged("ads: rewarded Skill"), 1) << "one break for one offer";
    EXPECT_LT(AdsManager::secondsLeft(), left - 0.15) << "the break runs on";
    EXPECT_EQ(logged("break ended"), 0);
}

} // namespace
