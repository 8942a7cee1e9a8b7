// Sleeping enemies in the real game scene: whatever pose a sleeper holds, the player's weakest
// punch, thrown from in front where the player walks up to it, wakes it.
#include "game/combat/EnemyController.h"
#include "game/combat/FighterController.h"
#include "game/combat/Redirector.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/scenes/GameScenes.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "tests/support/game/GameScene.h"

#include <set>

using namespace engine;

namespace {

class SleeperTest : public tftest::GameSceneFixture<> {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        shipped_ = GameContent::levels();
    }
    void TearDown() override {
        GameContent::set(shipped_, GameContent::tuning());
        GameSceneFixture::TearDown();
    }

    // One level with one sleeper in `pose`, 2.5 m in front of the player, facing the player.
    void playSleeper(const std::string& pose) {
        LevelDef level;
        level.file = "sleeper.json";
        level.name = "Sleeper";
        EnemyDef sleeper;
        sleeper.position = {0, 0, 3.5f};
        sleeper.facing = 180;
        sleeper.pose = pose;
        sleeper.stayId = GameContent::poseIndex(pose);
        level.teams.push_back({{sleeper}});
        GameContent::set({level}, GameContent::tuning());
        openScene(0, 2);
        tftest::pressPlay();
        frames(30); // the sleeper settles into its pose
    }

    Redirector& sleeper() { return enemy(0); }
    std::vector<LevelDef> shipped_;
};

TEST_F(SleeperTest, TheFirstPunchAtNoChargeWakesEveryPoseFromInFront) {
    std::vector<std::string> poses = GameContent::sleepingPoses();
    ASSERT_GE(poses.size(), 3u);
    poses.push_back("none"); // asleep on its feet
    // Walked up until its body stops the player, and from where a standing punch just reaches.
    for (float stop : {0.f, 0.9f})
        for (const std::string& pose : poses) {
            // Every punch of the weakest charge (attacks 0, 1 and 2) must reach: try seeds until
            // each of them has been thrown once.
            std::set<int> thrown;
            for (std::uint64_t seed = 1; seed <= 24 && thrown.size() < 3; ++seed) {
                Random::seed(seed);
                playSleeper(pose);
                FighterController& player = *FighterController::Main;
                Redirector& e = sleeper();
                ASSERT_FALSE(e.enemyController->initialized());
                float last = 1e9f;
                for (int f = 0; f < 300; ++f) {
                    Vec3 to = e.bodyTransform()->position() - player.transform().position();
                    float d = glm::length(Vec3(to.x, 0, to.z));
                    if (d < stop) break;
                    if (f % 20 == 19) {
                        if (last - d < 0.01f) break; // blocked
                        last = d;
                    }
                    Input::feedGamepadStick({0, 1});
                    frames(1);
                }
                Input::feedGamepadStick({0, 0});
                frames(10);
                Vec3 gap = e.bodyTransform()->position() - player.transform().position();
                float at = glm::length(Vec3(gap.x, 0, gap.z));
                Input::setScreenButton("Fire1", true);
                frames(3);
                Input::setScreenButton("Fire1", false);
                frames(1);
                int number = player.getComponent<Animator>()->getInteger("number");
                if (!thrown.insert(number).second) continue; // this punch has been checked already
                ASSERT_LE(number, 2) << "a punch of the weakest charge";
                for (int f = 0; f < 60 && !e.enemyController->initialized(); ++f)
                    frames(1);
                EXPECT_TRUE(e.enemyController->initialized())
                    << "pose " << pose << ", attack " << number << ", from " << at << " m";
            }
            EXPECT_EQ(thrown.size(), 3u) << "pose " << pose;
        }
}

} // namespace
