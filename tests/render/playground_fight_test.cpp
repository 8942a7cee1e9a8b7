#include "game/scenes/Playground.h"
#include "game/scenes/PlaygroundFighter.h"
#include "platform/app/CommandLine.h"
#include "platform/render/ParticleSystem.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class PlaygroundFightTest : public tftest::EngineTest {
protected:
    void TearDown() override {
        AppOptions::current().autoplay = false;
        EngineTest::TearDown();
    }
    PlaygroundFighter& fighter(const char* name) {
        return *GameObject::find(name)->getComponentInChildren<PlaygroundFighter>();
    }
};

// Headless, the player on autopilot walks up and punches: the rival is struck, sparks fly, and
// the second blow drops it as a ragdoll that gets up again.
TEST_F(PlaygroundFightTest, PunchesLandAndKnockTheRivalDown) {
    AppOptions::current().autoplay = true;
    scenes::registerPlaygroundScene();
    ASSERT_TRUE(world().loadSceneNow(scenes::kPlaygroundScene));
    PlaygroundFighter& rival = fighter("Rival");
    auto* sparks = GameObject::find("HitSparks")->getComponent<ParticleSystem>();

    bool sawSparks = false, wentDown = false, stoodUp = false;
    float lowestHip = 10.f;
    for (int frame = 0; frame < 60 * 12 && !stoodUp; ++frame) {
        frames(1);
        sawSparks = sawSparks || sparks->particleCount() > 0;
        if (rival.isDown()) {
            wentDown = true;
            lowestHip = std::min(lowestHip, rival.parts().hip->position().y);
        } else if (wentDown) {
            stoodUp = true;
        }
    }
    EXPECT_GE(rival.hitsTaken(), 2);
    EXPECT_TRUE(sawSparks);
    ASSERT_TRUE(wentDown);
    EXPECT_LT(lowestHip, 0.45f) << "the ragdoll lies on the floor";
    EXPECT_TRUE(stoodUp);
    fighter("Player").autopilot = false; // hands off, so the rival can get up in peace
    frames(180);
    EXPECT_GT(rival.parts().hip->position().y, 0.6f) << "standing again";
}

} // namespace
