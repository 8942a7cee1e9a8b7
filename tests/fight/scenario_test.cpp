// The fight in the real game scene, headless: real bodies, ragdolls, animation and input.
#include "game/combat/Barrel.h"
#include "game/combat/EnemyController.h"
#include "game/combat/FighterController.h"
#include "game/combat/Hand.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/combat/WaterPlayer.h"
#include "game/flow/ClaimUI.h"
#include "game/flow/GameContent.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/menu/MenuUI.h"
#include "game/scenes/GameScenes.h"
#include "game/state/FightReport.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/game/GameScene.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// Plays whole fights in the real game scene by feeding input or moving bodies, then running frames
// and reading the outcome. A hit goes from a fist or a barrel to the hit controller of the victim,
// which goes down and may stand up again; a fall off the arena removes an enemy and pays for it,
// or makes the player lose. The level manager, menu and claim screen turn that into a win, a
// revive offer or a reload. The level under test must be started with play() before the accessors
// are used.
class ScenarioTest : public tftest::GameSceneFixture<> {
  protected:
    // Loads the game scene at `level` and presses play.
    void play(int level) { startFight(level, 2); }
    FighterController& controller() { return *FighterController::Main; }
};

// Walks up to the enemy with the stick and punches (hold and release the button) until `done`.
template <class Done>
bool punchUntil(ScenarioTest& t, FighterController& player, Redirector& e, int maxFrames, Done done) {
    // One pass is one frame, and running out of frames returns false. The stick and the button
    // keep their last state on return, so a caller that wants the player to stand still has to
    // release both.
    for (int f = 0; f < maxFrames; ++f) {
        Vec3 to = e.bodyTransform()->position() - player.transform().position();
        to.y = 0;
        bool close = glm::length(to) < 1.2f;
        // Within 1.2 m the stick drops to a fifth, which keeps the player facing the enemy without
        // running past it. The zero fallback covers a player exactly above or below the target,
        // where there is no direction to normalize.
        Vec3 d = math::normalizedOrZero(to) * (close ? 0.2f : 1.f);
        Input::feedGamepadStick({d.x, d.z});
        // In reach the button is down for frames 0 to 3 of every 12 and up for the other 8,
        // because a punch needs both the hold and the release. Out of reach it is kept up.
        Input::setScreenButton("Fire1", close && f % 12 < 4);
        World::current().runFrames(1);
        if (done()) return true;
    }
    return false;
}

TEST_F(ScenarioTest, APunchKnocksAnEnemyBack) {
    play(3); // three standing enemies, asleep until hit
    Redirector& e = enemy(1);
    HitControllerUnit& h = *e.hitController;
    int hpBefore = h.health;
    // Either sign of a landed hit ends the wait, since one punch may take health or knock the
    // enemy down at once. 900 frames are 15 seconds.
    ASSERT_TRUE(punchUntil(*this, controller(), e, 900, [&] { return h.health != hpBefore || h.IsDead(); }));
    EXPECT_TRUE(e.enemyController->initialized()) << "the hit woke the enemy";
    EXPECT_GT(FighterController::force, 0.f) << "a landed punch charges the player";
    Vec3 away = e.hip()->position() - controller().transform().position();
    away.y = 0;
    Vec3 v = h.rootBody()->velocity();
    // Projects the horizontal velocity on the unit direction from player to hip, so sideways or
    // vertical motion does not count towards the 1 m/s.
    EXPECT_GT(glm::dot(Vec3(v.x, 0, v.z), glm::normalize(away)), 1.f)
        << "the hip is pushed away from the player";
    // Punch on until it goes down: the knock-down throws it back.
    ASSERT_TRUE(punchUntil(*this, controller(), e, 1200, [&] { return h.IsDead(); }));
    Vec3 at = e.hip()->position();
    Input::feedGamepadStick({0, 0});
    Input::setScreenButton("Fire1", false);
    float furthest = 0;
    for (int f = 0; f < 40; ++f) {
        frames(1);
        Vec3 moved = e.hip()->position() - at;
        // Keeps the largest horizontal distance over the 40 frames, so a body that slides or rolls
        // back afterwards still counts as thrown.
        furthest = std::max(furthest, glm::length(Vec3(moved.x, 0, moved.z)));
    }
    // The push follows the striking fist (a hook sends it sideways), so only the distance counts.
    EXPECT_GT(furthest, 0.3f) << "knocked back";
    // It gets up again once it has come to rest.
    bool up = false, gone = false;
    for (int f = 0; f < 900 && !up && !gone; ++f) {
        frames(1);
        up = !h.IsDead();
        gone = !e.gameObject().activeSelf(); // knocked clean off the arena
    }
    EXPECT_TRUE(up || gone) << "a knocked-down enemy on the arena stands up";
}

TEST_F(ScenarioTest, AnEnemyKnockedOffFallsIsRemovedAndPaidAndTheLevelIsWon) {
    play(0); // one enemy
    ASSERT_EQ(level().enemies.size(), 1u);
    Redirector& e = enemy(0);
    int money = MenuUI::Main->Money();
    // Knocking it down directly skips the fight, so the test covers just the fall and what follows
    // from it.
    e.hitController->Die();
    // Throw the fallen body over the edge: every bone flies outwards.
    for (Rigidbody* rb : e.gameObject().getComponentsInChildren<Rigidbody>())
        rb->setVelocity({0, 3, 9});
    int frame = 0;
    // The 300-frame cap keeps a body that never leaves the arena from hanging the test; the check
    // after the loop then fails.
    while (e.gameObject().activeSelf() && frame < 300) {
        frames(1);
        ++frame;
    }
    EXPECT_FALSE(e.gameObject().activeSelf()) << "removed once its hip is below -2";
    // The level has a single enemy, so exactly one kill is paid and the same removal also wins the
    // level.
    EXPECT_EQ(MenuUI::Main->Money(), money + level().moneyPerKill);
    EXPECT_EQ(level().moneyPlaced, level().moneyPerKill);
    EXPECT_EQ(LevelManager::gameState, GameState::Menu) << "the win sequence runs";
    frames(70);
    ClaimUI& claim = *ClaimUI::Instance;
    EXPECT_TRUE(claim.claimUI->activeInHierarchy());
    EXPECT_TRUE(claim.winUI->activeInHierarchy());
    EXPECT_EQ(claim.levelMoneyText->text, std::to_string(level().moneyPerKill));
    EXPECT_EQ(LevelManager::lvlCounter, 1);
    EXPECT_LT((controller().transform().position() - FighterController::kRevivePoint).y, 0.5f)
        << "the player is back";
    // The skip button is revealed 1.5 seconds after the claim screen opens, which these 90 frames
    // cover.
    frames(90);
    EXPECT_TRUE(claim.noThanksBut->activeInHierarchy());
    // The level counter is 1 here, too low for an interstitial, so the reload follows within two
    // frames instead of waiting for an advertisement.
    claim.Skip();
    frames(2);
    EXPECT_EQ(world().activeScene().name, "SampleScene") << "reloaded for the next attempt";
    EXPECT_EQ(LevelManager::Main->CurrentLevel()->gameObject().name(), "Level Two sleepers");
}

TEST_F(ScenarioTest, ThePlayerFallingOffGetsTheReviveOfferAndAPaidReviveStandsItBackUp) {
    play(0);
    for (Rigidbody* rb : controller().redirector->gameObject().getComponentsInChildren<Rigidbody>())
        rb->setPosition(rb->position() + Vec3(0, 0, -4)); // over the back edge
    int frame = 0;
    while (!LevelManager::Main->isLost && frame < 300) {
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(LevelManager::Main->isLost);
    EXPECT_TRUE(LevelManager::Main->receiveWindow->activeSelf());
    MenuUI::Main->ShowReward(RewardWait::Revive);
    frames(60 * 3 + 60 + 30); // the three-second advertisement, then the one-second revive phase
    EXPECT_FALSE(LevelManager::Main->isLost);
    EXPECT_FALSE(LevelManager::Main->receiveWindow->activeSelf());
    EXPECT_TRUE(FighterController::reviveUsed);
    EXPECT_GT(controller().redirector->hip()->position().y, 0.3f) << "standing on the arena again";
    EXPECT_TRUE(controller().leftPowerUp->activeSelf()) << "with the power-up gloves";
    frames(120);
    EXPECT_GT(controller().redirector->hip()->position().y, 0.3f);
}

// Chest to chest a fist already touches the other body when a punch starts, and that contact
// began before the strike. The strike lands on it as if the contact began then; one contact lands
// one hit per strike, however many steps it lasts. The touch is handed to the fist as the physics
// world reports it (a begin, then a stay every step), so that it holds steady for the test.
TEST_F(ScenarioTest, APunchWhoseFistAlreadyTouchesTheBodyLandsOncePerStrike) {
    play(3); // three standing sleepers
    Redirector& e = enemy(1);
    Collider* chest = nullptr;
    for (const Ref<GameObject>& part : e.hitController->hitBodyParts)
        if (part && part->name() == "Chest") chest = part->getComponent<Collider>();
    ASSERT_TRUE(chest);
    Hand& fist = *controller().lHand;
    Collision touch;
    touch.collider = chest;
    touch.gameObject = &chest->gameObject();
    int hits = 0;
    auto counted = FightReport::hitLanded.subscribe([&](bool) { ++hits; });
    fist.onCollisionEnter(touch); // before any punch: no hit
    auto strike = [&] {
        for (int f = 0; f < 40; ++f) {
            Input::setScreenButton("Fire1", f < 4); // press and let go: the punch
            frames(1);
            fist.onCollisionStay(touch);
        }
    };
    strike();
    EXPECT_EQ(hits, 1) << "the strike lands on the body the fist was already touching, once";
    strike();
    EXPECT_EQ(hits, 2) << "the next strike lands on it again";
    fist.onCollisionExit(touch);
    strike();
    EXPECT_EQ(hits, 2) << "no touch, no hit";
    FightReport::hitLanded.unsubscribe(counted);
}

TEST_F(ScenarioTest, ABarrelWakesTheSleepersInReachThenKnocksThemDown) {
    play(2); // two sleepers beside a barrel
    Barrel* barrel = level().gameObject().getComponentInChildren<Barrel>();
    ASSERT_NE(barrel, nullptr);
    // The barrel destroys itself when it goes off, so the raw pointer must not be used after that.
    // This reference becomes empty instead and can be tested.
    Ref<GameObject> barrelGo(barrel->gameObject());
    std::vector<Redirector*> inReach;
    for (std::size_t i = 0; i < level().enemies.size(); ++i) {
        Redirector& r = enemy(static_cast<int>(i));
        ASSERT_FALSE(r.enemyController->initialized());
        // Half a metre inside the radius leaves out sleepers near the rim, where the distance to
        // the body and the distance the blast uses could disagree.
        if (glm::length(r.bodyTransform()->position() - barrel->transform().position()) <
            barrel->radius - 0.5f)
            inReach.push_back(&r);
    }
    // Without a sleeper in reach the loop at the end would check nothing and still pass.
    ASSERT_FALSE(inReach.empty());
    // A fighter's bone walks into it.
    Rigidbody* hand = controller().lHand->gameObject().getComponent<Rigidbody>();
    // Placing the hand at the centre of the barrel gives a certain contact in the next physics
    // steps, with no need to steer the player there.
    hand->setPosition(barrel->transform().position());
    frames(2);
    EXPECT_FALSE(barrelGo) << "the barrel is gone";
    for (Redirector* r : inReach) {
        EXPECT_TRUE(r->enemyController->initialized()) << "woken first, so it joins the fight";
        EXPECT_TRUE(r->hitController->IsDead()) << "then knocked down";
    }
}

// In the water the knocked-down player floats (its collider is switched off while it is down, yet
// it has not left the water); revived onto the arena it leaves the water, gets its gravity back
// and is knocked down a second time.
TEST_F(ScenarioTest, ThePlayerInTheWaterFloatsAndLeavingItKnocksItDownAgain) {
    play(7); // the bridge over the water
    ASSERT_TRUE(level().isCustomCollision);
    EXPECT_FALSE(LevelManager::Main->midPlatform->activeSelf());
    HitControllerUnit& h = *controller().hitController;
    for (Rigidbody* rb : controller().redirector->gameObject().getComponentsInChildren<Rigidbody>())
        rb->setPosition(rb->position() + Vec3(2.4f, 0, 3.5f)); // beside the bridge, above the water
    int downs = 0;
    bool wasDead = false;
    float lowest = 1e9f;
    auto run = [&](int n) {
        for (int f = 0; f < n; ++f) {
            frames(1);
            if (h.IsDead() && !wasDead) ++downs;
            wasDead = h.IsDead();
            lowest = std::min(lowest, h.rootBone()->position().y);
        }
    };
    run(80); // the revive is paid with more than the break's three seconds left on its offer
    ASSERT_TRUE(h.IsDead());
    EXPECT_TRUE(LevelManager::Main->isLost) << "the water counts as a fall";
    EXPECT_EQ(downs, 1);
    EXPECT_GT(lowest, -1.5f) << "no gravity in the water, and it holds the body up: it never sinks";
    EXPECT_NEAR(h.rootBone()->position().y, -0.3f + WaterPlayer::kFloatHeight, 0.5f) << "afloat at the top";
    EXPECT_FALSE(h.rootBody()->useGravity());

    MenuUI::Main->ShowReward(RewardWait::Revive); // a paid revive puts it back on the arena
    for (int f = 0; f < 60 * 6 && downs < 2; ++f)
        run(1);
    EXPECT_EQ(downs, 2) << "leaving the water knocks it down again";
    EXPECT_TRUE(h.rootBody()->useGravity()) << "with its gravity back";
}

} // namespace
