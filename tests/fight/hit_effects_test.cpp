// How a hit shows in the real game scene, headless: the hold on strong hits multiplies with slow
// motion instead of fighting it, holds never add up, and showing effects leaves the game's own
// random sequence where it was.
#include "game/combat/FighterController.h"
#include "game/combat/HitEffects.h"
#include "game/combat/SlowmoController.h"
#include "game/flow/GameContent.h"
#include "game/flow/LevelManager.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "tests/support/game/GameScene.h"

using namespace engine;

namespace {

class HitEffectsTest : public tftest::GameSceneFixture<> {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        openScene(3, 2);
        ASSERT_TRUE(HitEffects::Main);
        effects = HitEffects::Main.get();
    }
    HitEffects::Hit hit(float push, bool kick = false, bool head = false) {
        HitEffects::Hit h;
        h.point = {0, 1, 3};
        h.push = push;
        h.kick = kick;
        h.head = head;
        h.byPlayer = true;
        return h;
    }
    HitEffects* effects = nullptr;
};

TEST_F(HitEffectsTest, StrengthScalesTheEffectsAndOnlyStrongHitsHold) {
    const Tuning::HitEffects& t = effects->tuning;
    HitEffects::show(hit(t.fullForce * 0.1f));
    EXPECT_FALSE(effects->last.hold);
    EXPECT_FALSE(effects->last.heavySound);
    EXPECT_FALSE(effects->last.haptic);
    const int weakSparks = effects->last.sparks;
    EXPECT_EQ(Time::holdScale(), 1.f);

    HitEffects::show(hit(t.fullForce, true));
    EXPECT_FLOAT_EQ(effects->last.strength, 1.f);
    EXPECT_TRUE(effects->last.hold);
    EXPECT_TRUE(effects->last.heavySound) << "a kick sounds heavier";
    EXPECT_TRUE(effects->last.haptic);
    EXPECT_GT(effects->last.sparks, weakSparks);
    EXPECT_FLOAT_EQ(Time::holdScale(), t.hitStopScale);
    EXPECT_NE(GameObject::find("ImpactSparks"), nullptr);

    // The same push on the head counts more than on the body.
    HitEffects::Hit body = hit(t.fullForce * 0.4f), head = hit(t.fullForce * 0.4f, false, true);
    EXPECT_GT(effects->strengthOf(head), effects->strengthOf(body));
}

TEST_F(HitEffectsTest, TheHoldMultipliesWithSlowMotionAndNeverAddsUp) {
    const Tuning::HitEffects& t = effects->tuning;
    SlowmoController::main->MakeSlowmo(); // a kick starts slow motion as well
    const float slow = Time::timeScale();
    ASSERT_LT(slow, 1.f);
    HitEffects::show(hit(t.fullForce, true));
    HitEffects::show(hit(t.fullForce, true)); // a second strong hit at once
    EXPECT_LE(effects->holdLeft(), t.hitStopSeconds + 1e-6f) << "holds do not add up";
    float scale = Time::timeScale(); // as the next frame starts
    frames(1);
    EXPECT_NEAR(Time::deltaTime(), (1.f / 60.f) * scale * t.hitStopScale, 1e-6f)
        << "the hold multiplies with the time scale";
    EXPECT_GT(Time::timeScale(), slow) << "slow motion still eases back on its own during the hold";
    frames(static_cast<int>(t.hitStopSeconds * 60.f) + 2);
    EXPECT_EQ(Time::holdScale(), 1.f) << "the hold ends after its real-time length";
    scale = Time::timeScale();
    frames(1);
    EXPECT_NEAR(Time::deltaTime(), (1.f / 60.f) * scale, 1e-6f);
}

TEST_F(HitEffectsTest, ShowingEffectsLeavesTheGameRandomSequenceAlone) {
    Random::seed(77);
    const std::uint64_t expected = Random::bits();
    Random::seed(77);
    HitEffects::show(hit(effects->tuning.fullForce, true, true));
    HitEffects::showKnockOff({0, -2.5f, 4});
    frames(3); // the fly-to coins start their flight
    EXPECT_EQ(effects->knockOffsShown, 1);
    EXPECT_EQ(Random::bits(), expected);
}

TEST_F(HitEffectsTest, ALeftOverHoldEndsWithTheScene) {
    HitEffects::show(hit(effects->tuning.fullForce, true));
    ASSERT_LT(Time::holdScale(), 1.f);
    world().loadSceneNow(scenes::kGameScene);
    EXPECT_EQ(Time::holdScale(), 1.f);
}

} // namespace
