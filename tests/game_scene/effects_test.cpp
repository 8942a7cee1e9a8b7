// The arena's effects in the real game scene: the punch charge shows on the player, a barrel
// blows up with fire and flying staves, a training dummy collapses when the player strikes it,
// and a knocked-off enemy's coins fly into the coin beside the balance without covering it.
#include "game/combat/Barrel.h"
#include "game/combat/FeedBackForce.h"
#include "game/combat/TrainingDummy.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UiDump.h"
#include "tests/game_scene/GameSceneTest.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

using gametest::GameSceneTest;

// Counts as burning only when the object is active in the scene, its system is playing and at
// least one particle is alive. An effect that has just been switched on may have none yet, so
// callers run 20 frames first.
bool burning(const engine::Ref<engine::GameObject>& go) {
    auto* ps = go ? go->getComponent<engine::ParticleSystem>() : nullptr;
    return go->activeInHierarchy() && ps && ps->isPlaying() && ps->particleCount() > 0;
}

TEST_F(GameSceneTest, ThePunchChargeShowsSmokeThenTrailsThenFireOnThePlayer) {
    startFight(0);
    FeedBackForce* feedback = FighterController::Main->gameObject().getComponent<FeedBackForce>();
    ASSERT_TRUE(feedback) << "the player carries the charge effects";
    EXPECT_FALSE(feedback->smoke->activeSelf() || feedback->fire->activeSelf());
    // The charge is static and is written directly, so no punch has to land. The values 250, 350
    // and 450 each bring on the next stage.
    FighterController::force = 250; // what landed punches build up
    frames(20);
    EXPECT_TRUE(burning(feedback->smoke));
    FighterController::force = 350;
    // Two frames are enough here because the trails are only checked for being active, not for
    // live particles.
    frames(2);
    EXPECT_TRUE(feedback->trailL->activeInHierarchy() && feedback->trailR->activeInHierarchy());
    FighterController::force = 450;
    frames(20);
    EXPECT_TRUE(burning(feedback->fire));
    EXPECT_TRUE(burning(feedback->fireL) && burning(feedback->fireR));
    EXPECT_FALSE(feedback->smoke->activeSelf()) << "the fire replaces the smoke";
}

TEST_F(GameSceneTest, ABarrelBlowsUpWithFireAndFlyingStaves) {
    startFight(2); // a barrel beside the enemies
    std::vector<Barrel*> barrels = level().gameObject().getComponentsInChildren<Barrel>();
    ASSERT_FALSE(barrels.empty());
    Barrel& barrel = *barrels.front();
    // Copied before the explosion, so the staves are measured from where the barrel stood.
    const engine::Vec3 at = barrel.transform().position();
    barrel.Explode();
    frames(2);
    engine::GameObject* blast = nullptr;
    engine::World::current().forEachObject([&](engine::GameObject& go) {
        if (go.name() == "BarrelBlast") blast = &go;
    });
    ASSERT_TRUE(blast) << "the explosion is seen";
    EXPECT_GT(blast->getComponent<engine::ParticleSystem>()->particleCount(), 20);
    std::vector<engine::Transform*> staves;
    for (engine::Transform* c : blast->transform().children())
        if (c->gameObject().name() == "Stave") staves.push_back(c);
    // An exact count that ends the test on a mismatch; with an empty list the loop below would
    // pass without checking anything.
    ASSERT_EQ(staves.size(), 6u);
    frames(15);
    for (engine::Transform* s : staves) {
        engine::Vec3 moved = s->position() - at;
        // Height is left out, so a stave that only jumps up does not pass: an offset of (0.3, 2,
        // 0.4) counts as 0.5 and fails.
        EXPECT_GT(glm::length(engine::Vec3(moved.x, 0, moved.z)), 0.6f) << "a stave flies off";
    }
}

TEST_F(GameSceneTest, ATrainingDummyCollapsesWhenThePlayerStrikesIt) {
    startFight(4); // the level with the training dummy
    std::vector<TrainingDummy*> dummies = level().gameObject().getComponentsInChildren<TrainingDummy>();
    ASSERT_FALSE(dummies.empty());
    TrainingDummy& dummy = *dummies.front();
    FighterController& me = *FighterController::Main;
    // Walk up to it and punch, as a player does: hold the button, let go.
    bool down = false;
    for (int f = 0; f < 900 && !down; ++f) {
        engine::Vec3 to = dummy.transform().position() - me.transform().position();
        to.y = 0;
        bool close = glm::length(to) < 1.1f;
        // Beyond 1.1 the stick is pushed fully towards the dummy; within it the push drops to
        // 0.15, still in the dummy's direction.
        engine::Vec3 d = engine::math::normalizedOrZero(to) * (close ? 0.15f : 1.f);
        engine::Input::feedGamepadStick({d.x, d.z});
        // Within reach the button is down for 4 frames of every 12: frames 24 to 27 press, 28 lets
        // go. Out of reach it stays up.
        engine::Input::setScreenButton("Fire1", close && f % 12 < 4);
        frames(1);
        down = dummy.collapsed;
    }
    // Fed input is cleared before the assertion, which leaves the test on failure, and before the
    // frames that watch the dummy tip over.
    engine::Input::feedGamepadStick({0, 0});
    engine::Input::setScreenButton("Fire1", false);
    ASSERT_TRUE(down) << "the dummy collapses";
    // It tips over onto the arena (beside the edge here, it may then tumble off), rather than
    // dropping through the floor.
    const float standing = dummy.transform().position().y;
    // The height of the dummy's own up axis: 1 when standing, 0 when lying flat, 0.5 at a tilt of
    // 60 degrees.
    auto upright = [&] { return (dummy.transform().rotation() * engine::Vec3(0, 1, 0)).y; };
    ASSERT_TRUE(runUntil(120, [&] { return upright() < 0.5f; })) << "it tips over";
    // Read as soon as the tilt passes 60 degrees, so a later tumble over the edge does not count.
    EXPECT_GT(dummy.transform().position().y, standing - 0.7f) << "lying on the floor, not through it";
}

TEST_F(GameSceneTest, AKnockedOffEnemysCoinsFlyIntoTheCoinBesideTheBalanceNotOntoItsDigits) {
    startFight(0);
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
        bool overlaps(const Box& o) const {
            // Strict comparisons: boxes that merely share an edge do not overlap, such as one
            // spanning 10 to 15 and one starting at 15.
            return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
        }
        bool holds(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    };
    auto boxOf = [](const nlohmann::json& e) {
        const auto& r = e["rect"];
        return Box{r["x"].get<float>(), r["y"].get<float>(), r["width"].get<float>(),
                   r["height"].get<float>()};
    };
    dropEveryEnemy();
    int framesWithCoins = 0, coinsAtTheCoin = 0;
    for (int f = 0; f < 240; ++f) {
        frames(1);
        // Fresh boxes each frame: if the balance is absent from the dump, its width stays 0 and
        // the assertion below stops the test.
        Box digits, coin;
        std::vector<Box> flying;
        const nlohmann::json ui = nlohmann::json::parse(engine::dumpVisibleUi());
        for (const auto& e : ui["elements"]) {
            const std::string path = e["path"].get<std::string>();
            // Matching the end of the path keeps "/MoneyCoin" from being taken for the digits.
            if (path.ends_with("/Money")) digits = boxOf(e);
            if (path.ends_with("/MoneyCoin")) coin = boxOf(e);
            if (path.find("KnockOffCoins/") != std::string::npos) flying.push_back(boxOf(e));
        }
        ASSERT_GT(digits.w, 0.f) << "the balance is on screen";
        // Adds one per frame with coins in flight, however many there are.
        framesWithCoins += !flying.empty();
        for (const Box& c : flying) {
            EXPECT_FALSE(c.overlaps(digits))
                << "frame " << f << ": a coin over the balance at " << c.x << ", " << c.y;
            // Tests the flying coin's centre, once per frame, so one coin can be counted several
            // times.
            coinsAtTheCoin += coin.holds(c.x + c.w / 2, c.y + c.h / 2);
        }
    }
    // Without this check, the overlap test above would also pass if no coin ever appeared.
    EXPECT_GT(framesWithCoins, 10) << "the knock-off pays in flying coins";
    EXPECT_GT(coinsAtTheCoin, 0) << "they end at the coin beside the balance";
}

} // namespace
