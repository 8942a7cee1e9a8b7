// Hit reaction arithmetic: damage, knock-downs and the pushes a counted hit gives.
#include "StubFight.h"
#include "game/combat/FightModifiers.h"
#include "game/combat/Haptic.h"
#include "game/state/Economy.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace stubfight;

namespace {

// Checks what a hit does through one enemy and one player built from stub characters, each given a
// chest bone that can be hit. strike() sends the same blow to that bone through TakeHit, and the
// tests read lastPush, health and the dead state afterwards. Upgrades and skills come from the
// shared Economy and FightModifiers objects, which SetUp puts back to a known state before each
// test.
class HitTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        economy.powerUpRestart = false;
        economy.upgrade = economy.defenceUpgrade = 0;
        skills->clear();
        enemy = &makeCharacter("Enemy", {0, 0, 3}, false, nullptr);
        player = &makeCharacter("Player", {0, 0, 1}, true, nullptr);
        for (Redirector* r : {enemy, player}) {
            // TakeHit counts only bones listed in hitBodyParts, so each character needs at least
            // one; part() relies on it being at index 0.
            GameObject& bone = GameObject::create("Chest", r->hip()->parent());
            r->hitController->hitBodyParts.emplace_back(&bone);
            r->hitController->head = &GameObject::create("Head", r->hip()->parent()).transform();
        }
        frames(1);
    }
    HitControllerUnit& hit(Redirector* r) { return *r->hitController; }
    GameObject* part(Redirector* r) { return hit(r).hitBodyParts[0].get(); }
    // Returns whether the hit counted. Point and direction are fixed, so differences in the pushes
    // come from health, upgrades and skills.
    bool strike(Redirector* r, Redirector* by) {
        return hit(r).TakeHit(part(r), {0, 1, 3}, {0, 0, 4}, false, by);
    }
    Economy& economy = Economy::main();
    FightModifiers* skills = &FightModifiers::current();
    Redirector* enemy = nullptr;
    Redirector* player = nullptr;
};

TEST_F(HitTest, ThreeHitsKnockDownAndPushHarderEachTime) {
    HitControllerUnit& h = hit(enemy);
    h.maxHealth = 3;
    h.health = 3;
    float pushes[3];
    for (float& p : pushes) {
        ASSERT_TRUE(strike(enemy, player));
        p = h.lastPush.bone;
    }
    // The expected values fit 70 plus 25 for each health point left after the hit: 2 left gives
    // 120, 1 left gives 95. The third hit knocks down and health is back at 3, which gives 145.
    EXPECT_FLOAT_EQ(pushes[0], 70 + 50);
    EXPECT_FLOAT_EQ(pushes[1], 70 + 25);
    EXPECT_FLOAT_EQ(pushes[2], 70 + 75) << "the knock-down leaves health at 3";
    EXPECT_TRUE(h.IsDead());
    EXPECT_EQ(h.health, 3);
    EXPECT_FALSE(strike(enemy, player)) << "a knocked-down character takes no hits";
    EXPECT_EQ(enemy->bodyTransform()->gameObject().layer(), 15);
}

TEST_F(HitTest, WithCanDieEveryHitKnocksDownAndPushesHarder) {
    HitControllerUnit& h = hit(enemy);
    h.canDie = true;
    h.health = 3;
    std::vector<float> pushes;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(strike(enemy, player));
        EXPECT_TRUE(h.IsDead());
        pushes.push_back(h.lastPush.bone);
        // A knocked-down character takes no hits, so it has to stand up before the next strike can
        // count.
        h.Revive();
        ASSERT_FALSE(h.IsDead());
        EXPECT_EQ(enemy->bodyTransform()->gameObject().layer(), 12);
    }
    // Here the hits raise the push instead of lowering it: 170, then 195, then 220, also across a
    // Revive().
    EXPECT_FLOAT_EQ(pushes[0], 70 + 4 * 25);
    EXPECT_FLOAT_EQ(pushes[1] - pushes[0], 25);
    EXPECT_FLOAT_EQ(pushes[2] - pushes[1], 25);
}

TEST_F(HitTest, UpgradesPowerUpAndSkillsChangeThePushes) {
    economy.upgrade = 0.5f;
    economy.powerUpRestart = true;
    skills->additionalAttack = 20;
    ASSERT_TRUE(strike(enemy, player));
    HitControllerUnit::Push p = hit(enemy).lastPush;
    // The power-up lifts the fixed part from 70 to 150; the 2 * 25 is the health part after a
    // first hit.
    EXPECT_FLOAT_EQ(p.bone, 150 + 2 * 25);
    EXPECT_FLOAT_EQ(p.root, 20 + 150 + 0.5f * 300);
    EXPECT_FLOAT_EQ(p.main, 0.5f * 500 + 50);
    EXPECT_FLOAT_EQ(p.special, 0);

    skills->useOneShot = true;
    skills->boxerSkill = true;
    ASSERT_TRUE(strike(enemy, player));
    EXPECT_FLOAT_EQ(hit(enemy).lastPush.special, 600) << "one shot first";
    EXPECT_FALSE(skills->useOneShot) << "and it is used up";
    // Cleared by hand so the next strike is not turned away by a knock-down.
    hit(enemy).dead = false;
    ASSERT_TRUE(strike(enemy, player));
    // The boxer skill was on during the last strike as well, but shows only now that the one shot
    // is spent.
    EXPECT_FLOAT_EQ(hit(enemy).lastPush.special, 400);
}

TEST_F(HitTest, FullDefenceLeavesOnlyTheFixedPushAndEveryHitOnThePlayerPulses) {
    economy.defenceUpgrade = 1;
    // The counter is static, so the test compares with its value before the strike.
    int heavy = Haptic::heavyCount;
    ASSERT_TRUE(strike(player, enemy));
    EXPECT_FLOAT_EQ(hit(player).lastPush.bone, 0);
    EXPECT_FLOAT_EQ(hit(player).lastPush.root, 0);
    EXPECT_FLOAT_EQ(hit(player).lastPush.main, 10);
    EXPECT_EQ(Haptic::heavyCount, heavy + 1);
    skills->noDamage = true;
    // With the player not down, the refusal below can only come from noDamage.
    hit(player).dead = false;
    EXPECT_FALSE(strike(player, enemy)) << "no damage while the skill protects the player";
}

TEST_F(HitTest, ThePlayerCannotHitItsOwnCloneButEnemiesCan) {
    enemy->IsNarutoSkill = true;
    EXPECT_FALSE(strike(enemy, player));
    Redirector& other = makeCharacter("Other", {2, 0, 3}, false, nullptr);
    EXPECT_TRUE(strike(enemy, &other));
}

TEST_F(HitTest, ASwingHitsEachTargetOnceUnlessTheSkillAlwaysAttacks) {
    HitControllerUnit& me = hit(player);
    HitControllerUnit& target = hit(enemy);
    me.charController->isAttacking = false;
    EXPECT_FALSE(me.CanHitThisTarget(&target)) << "not attacking";
    me.charController->isAttacking = true;
    EXPECT_TRUE(me.CanHitThisTarget(&target));
    me.GiveHit(&target);
    EXPECT_FALSE(me.CanHitThisTarget(&target));
    me.Attack();
    EXPECT_TRUE(me.CanHitThisTarget(&target)) << "a new swing forgets";
    me.GiveHit(&target);
    // The target has already been hit and no swing is running, so either would refuse the hit
    // without alwaysAttack.
    me.charController->isAttacking = false;
    skills->alwaysAttack = true;
    EXPECT_TRUE(me.CanHitThisTarget(&target));
}

TEST_F(HitTest, AHitOnABoneOutsideTheListCountsForNothing) {
    GameObject& foot = GameObject::create("Foot", enemy->hip()->parent());
    EXPECT_FALSE(hit(enemy).TakeHit(&foot, {0, 0, 0}, {0, 0, 1}, true, player));
    EXPECT_EQ(hit(enemy).health, 3);
}

TEST_F(HitTest, AFrozenEnemyStaysDownUntilReleased) {
    HitControllerUnit& h = hit(enemy);
    Event<> release;
    h.Die();
    h.Freeze(release);
    // Long enough for an unfrozen character to be up again; after the release two frames are
    // enough, so no new wait begins.
    frames(200);
    EXPECT_TRUE(h.IsDead());
    release.invoke();
    EXPECT_FALSE(h.IsFreezing());
    frames(2);
    EXPECT_FALSE(h.IsDead());
}

} // namespace
