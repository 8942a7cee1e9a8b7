// Every single-instance component of the game scene is set, once, by the builder `./play` uses,
// and the builder reaches each of them as it assembles the scene.
#include "framework/core/TheObjectPool.h"
#include "framework/ui/Locale.h"
#include "game/flow/ClaimUI.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/SoundManager.h"
#include "game/skills/SkillController.h"
#include "game/skills/SkillUI.h"
#include "tests/game_scene/GameSceneTest.h"

#include <string>

namespace {

using gametest::GameSceneTest;

// `instance` is set and is the one component of its type in the scene.
template <class T>
void expectSingle(const engine::PerEngine<engine::Ref<T>>& single, const std::string& name) {
    const engine::Ref<T>& instance = single;
    SCOPED_TRACE(name);
    int n = GameSceneTest::count<T>();
    EXPECT_EQ(n, 1) << name << ": components in the scene";
    ASSERT_TRUE(instance.get()) << name << " is unset";
    EXPECT_FALSE(instance->isBeingDestroyed()) << name;
}

void expectEverySingleInstance() {
    expectSingle(LevelManager::Main, "LevelManager.Main");
    expectSingle(MenuUI::Main, "MenuUI.Main");
    expectSingle(ClaimUI::Instance, "ClaimUI.Instance");
    expectSingle(SkillController::Instance, "SkillController.Instance");
    expectSingle(SkillUI::Instance, "SkillUI.Instance");
    expectSingle(FighterController::Main, "FighterController.Main");
    expectSingle(SlowmoController::main, "SlowmoController.main");
    expectSingle(SoundManager::instance, "SoundManager.instance");
    expectSingle(Vornkit::Locale::I, "Locale.I");
    expectSingle(Vornkit::TheObjectPool::Instance, "TheObjectPool.Instance");
    // Every fighter has a skin changer; exactly one dresses the player.
    ASSERT_TRUE(NewSkinChanger::Instance.get()) << "NewSkinChanger.Instance is unset";
    EXPECT_TRUE(NewSkinChanger::Instance->isPlayer);
    int players = 0;
    engine::World::current().forEachObject([&](engine::GameObject& go) {
        for (NewSkinChanger* c : go.getComponents<NewSkinChanger>())
            players += c->isPlayer ? 1 : 0;
    });
    EXPECT_EQ(players, 1);
}

TEST_F(GameSceneTest, EverySingleInstanceIsSetOnceAndWiredByTheBuilder) {
    for (int reload = 0; reload < 2; ++reload) { // a scene reload sets them all again
        SCOPED_TRACE("load " + std::to_string(reload + 1));
        openScene(0);
        expectEverySingleInstance();
        // The builder handed the skills to the controller while it was assembling the scene.
        SkillController& skills = *SkillController::Instance;
        ASSERT_EQ(skills.skills.size(), 16u);
        for (std::size_t i = 0; i < skills.skills.size(); ++i)
            EXPECT_TRUE(skills.skills[i].get()) << "no skill for skin " << i;
        EXPECT_EQ(SkillUI::Instance->skillsF.size(), 16u);
        EXPECT_EQ(FighterController::Main->redirector.get(), &player());
    }
}

} // namespace
