#include "game/scenes/Playground.h"
#include "game/scenes/PlaygroundFighter.h"
#include "platform/app/CommandLine.h"
#include "platform/physics/Rigidbody.h"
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

// Knocked off the platform, the rival falls, comes back in the middle and stands up.
TEST_F(PlaygroundFightTest, KnockedOffTheEdgeComesBackInTheMiddle) {
    scenes::registerPlaygroundScene();
    ASSERT_TRUE(world().loadSceneNow(scenes::kPlaygroundScene));
    PlaygroundFighter& rival = fighter("Rival");
    rival.parts().bodyRb->setPosition({0.f, 0.f, 3.1f});
    frames(30);
    rival.knockSpeed = 9.f;
    rival.takeHit(*rival.parts().bones[2], {0, 0, 1}, rival.parts().hip->position());
    rival.takeHit(*rival.parts().bones[2], {0, 0, 1}, rival.parts().hip->position());
    ASSERT_TRUE(rival.isDown());
    float lowest = 10.f;
    for (int frame = 0; frame < 60 * 6 && rival.isDown(); ++frame) {
        frames(1);
        lowest = std::min(lowest, rival.parts().hip->position().y);
    }
    EXPECT_LT(lowest, -5.f) << "fell off the platform";
    EXPECT_FALSE(rival.isDown());
    frames(180);
    Vec3 hip = rival.parts().hip->position();
    EXPECT_LT(glm::length(Vec3(hip.x, 0, hip.z)), 1.5f) << "back in the middle";
    EXPECT_GT(hip.y, 0.6f) << "standing";
}

} // namespace

namespace {

// The practice arena's small pieces: its posts stand each turned its own way (RotateOnStart), and
// the lamp on the first keeps turned towards the player as it walks about (LookConstraint).
TEST_F(PlaygroundFightTest, PostsStandTurnedAndTheLampWatchesThePlayer) {
    AppOptions::current().autoplay = true; // the player walks up to the rival
    scenes::registerPlaygroundScene();
    ASSERT_TRUE(world().loadSceneNow(scenes::kPlaygroundScene));
    frames(2);
    std::vector<float> yaws;
    world().forEachObject([&](GameObject& go) {
        if (go.name() == "Post") yaws.push_back(go.transform().eulerAngles().y);
    });
    ASSERT_EQ(yaws.size(), 4u);
    for (float yaw : yaws) {
        const float y = std::fmod(yaw + 360.f, 360.f);
        EXPECT_TRUE(y <= 90.01f || y >= 359.99f) << y;
    }
    EXPECT_GT(*std::max_element(yaws.begin(), yaws.end()) - *std::min_element(yaws.begin(), yaws.end()), 1.f)
        << "not all alike";
    Transform& lamp = GameObject::find("Lamp")->transform();
    Transform& hip = *fighter("Player").parts().hip;
    const Vec3 start = hip.position();
    for (int check = 0; check < 3; ++check) {
        frames(60);
        EXPECT_GT(glm::dot(lamp.forward(), glm::normalize(hip.position() - lamp.position())), 0.999f)
            << "after " << (check + 1) * 60 << " frames";
    }
    EXPECT_GT(glm::distance(start, hip.position()), 0.3f) << "the player moved meanwhile";
}

} // namespace
