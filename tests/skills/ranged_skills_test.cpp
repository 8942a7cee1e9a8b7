// The skills that reach the enemies at a distance, and the ninja's tour, each started from the
// button on a real level; plus the edge cases of their helpers.
#include "SkillFixture.h"

#include "game/combat/EnemyController.h"
#include "game/skills/ArrowController.h"
#include "game/skills/ArrowSkill.h"
#include "game/skills/Crystal.h"
#include "game/skills/NinjaSkill.h"
#include "game/skills/TimedSkills.h"
#include "game/skills/WaterMan.h"
#include "game/skills/WizardSkill.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

#include <algorithm>

namespace {

using Scripts::Skills::other::ArrowController;
using Scripts::Skills::other::Crystal;

// Plays the skills that act at a distance on a real level and checks what they do to the enemies,
// the clock and the skill button. The values are skin ids with three uses: play() wears them,
// skills().skills is indexed by them, and the setting that enables a skill ends in the number, so
// Zesus goes with SkinSkill11. Most tests go through start(), which writes that setting, loads the
// level and taps the ready button. Those that must prepare the enemies or the player first call
// play() and tap later. After that they step frames or real seconds until the effect shows.
enum Skin {
    Cyborg = 5,
    Astronauth = 6,
    Ninja = 8,
    Arrow = 10,
    Zesus = 11,
    Wizard = 12,
    Freeze = 13,
    WaterSkin = 14
};

class RangedSkillTest : public SkillTest {
  protected:
    // Two sleeping enemies in front of the player.
    void start(int skin, int lvl = 1) {
        // The setting has to be there before the tap; tests that call play() themselves write it
        // after loading.
        engine::Prefs::setInt("SkinSkill" + std::to_string(skin), 1);
        play(lvl, skin);
        // On failure this leaves start() without tapping, but the calling test goes on.
        ASSERT_GE(level().enemies.size(), 2u);
        tapWhenReady();
    }
    int enemies() { return static_cast<int>(level().enemies.size()); }
    // With no enemies this would be true at once, so it means something only on a level known to
    // have some.
    bool allDown() {
        for (int i = 0; i < enemies(); ++i)
            if (!enemy(i).hitController->IsDead()) return false;
        return true;
    }
    // The condition is tested before each frame and once more after the last. One that already
    // holds costs no frame, and one that comes true during the final frame still counts.
    template <class Pred> bool within(int maxFrames, Pred done) {
        for (int f = 0; f < maxFrames; ++f) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    engine::Vec3 playerAt() { return FighterController::Main->rb->position(); }
};

TEST_F(RangedSkillTest, ArrowsFallOnEveryEnemyAndKnockThemOut) {
    start(Arrow);
    // Collected straight after the tap with no frame in between, so the arrows must be created by
    // the tap itself.
    std::vector<ArrowController*> arrows = [] {
        std::vector<ArrowController*> out;
        for (ArrowController* a : engine::findObjectsOfType<ArrowController>())
            out.push_back(a);
        return out;
    }();
    ASSERT_EQ(static_cast<int>(arrows.size()), enemies()) << "one arrow per enemy";
    EXPECT_TRUE(within(120, [&] { return allDown(); })) << "every enemy knocked out";
    for (int i = 0; i < enemies(); ++i)
        EXPECT_TRUE(enemy(i).enemyController->initialized());
    int stuck = 0;
    // The arrows are looked up again because many frames have run since the first list was made.
    for (ArrowController* a : engine::findObjectsOfType<ArrowController>()) {
        EXPECT_TRUE(a->isUsed);
        engine::Transform* p = a->transform().parent();
        // Adds one when the arrow's grandparent is the Ragdoll object, that is, when the struck
        // bone sits directly below it. Arrows in deeper bones add nothing, hence the check for at
        // least one. The null tests come first because an arrow may have no parent.
        stuck += p && p->parent() && p->parent()->gameObject().name() == "Ragdoll";
    }
    EXPECT_GT(stuck, 0) << "arrows stick in the bones they struck";
    frames(330); // 5 s of game time later they are gone
    EXPECT_TRUE(engine::findObjectsOfType<ArrowController>().empty());
}

TEST_F(RangedSkillTest, AnArrowThatHitsTheFloorStaysThereHarmless) {
    play(1, 0);
    ArrowSkill& skill = *dynamic_cast<ArrowSkill*>(skills().skills[Arrow].get());
    // A quarter turn about X points the arrow straight down. Its target shares x and z and lies
    // four units lower, from y 3 to y -1, so it falls on a vertical line.
    engine::GameObject* go =
        skill.arrowPref.instantiate(engine::Vec3(0, 3, -2), engine::math::euler(90, 0, 0));
    ArrowController& a = *go->getComponent<ArrowController>();
    engine::GameObject& mark = engine::GameObject::create("FloorPoint");
    mark.transform().setPosition({0, -1, -2});
    a.Init(&mark.transform());
    ASSERT_TRUE(within(120, [&] { return a.isUsed; }));
    engine::Vec3 at = a.transform().position();
    frames(30);
    // A kinematic body is no longer moved by forces, and a trigger collider no longer pushes
    // others, so the spent arrow cannot disturb the fight.
    EXPECT_TRUE(a.body->isKinematic());
    EXPECT_TRUE(a.col->isTrigger());
    EXPECT_NEAR(glm::distance(a.transform().position(), at), 0.f, 1e-4f) << "stays where it struck";
    EXPECT_FALSE(enemy(0).hitController->IsDead() || enemy(1).hitController->IsDead());
}

TEST_F(RangedSkillTest, LightningStrikesEveryEnemyEvenOnesAlreadyDownAndSlowsTimeOnce) {
    // play() is used instead of start() because one enemy must be down before the lightning
    // strikes.
    play(1, Zesus);
    engine::Prefs::setInt("SkinSkill11", 1);
    enemy(0).hitController->Die();
    // Gives the body time to drop, so that the movement measured later is not just its fall.
    frames(30);
    engine::Vec3 before = enemy(0).hitController->hitBodyParts.front()->transform().position();
    // Taken after the knockout, so a slow motion it may have caused is not counted among the
    // lightning's.
    const int slowmos = SlowmoController::main->slowmoCount;
    tapWhenReady();
    EXPECT_TRUE(allDown());
    for (int i = 0; i < enemies(); ++i)
        EXPECT_TRUE(enemy(i).enemyController->initialized());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), SlowmoController::main->slowTimeScale);
    frames(20);
    engine::Vec3 after = enemy(0).hitController->hitBodyParts.front()->transform().position();
    EXPECT_GT(glm::distance(before, after), 0.2f) << "the fallen enemy is thrown too";
    EXPECT_EQ(SlowmoController::main->slowmoCount - slowmos, 1) << "one slow motion for all the strikes";
}

TEST_F(RangedSkillTest, TheWizardBlastsOnlyWhatIsNearAfterHalfASecond) {
    play(1, Wizard);
    engine::Prefs::setInt("SkinSkill12", 1);
    // Stand right beside enemy 0; enemy 1 stays out of reach.
    engine::Vec3 e0 = enemy(0).bodyTransform()->position();
    engine::Vec3 e1 = enemy(1).bodyTransform()->position();
    // A unit vector from enemy 1 towards enemy 0. Standing one unit beyond enemy 0 puts the player
    // 1 from it and, with the enemies 2.5 apart, 3.5 from enemy 1. With a radius of 2 the first is
    // inside, and the second is out by more than the margin of 1 asserted below.
    engine::Vec3 away = glm::normalize(e0 - e1);
    teleportFighter(*FighterController::Main, e0 + away * 1.f);
    frames(1);
    WizardSkill* w = dynamic_cast<WizardSkill*>(skills().skills[Wizard].get());
    ASSERT_TRUE(w);
    w->radius = 2.f; // the two sleepers stand 2.5 apart
    tapWhenReady();
    EXPECT_TRUE(w->magicStick->activeSelf());
    ASSERT_LT(glm::distance(playerAt(), e0), w->radius);
    ASSERT_GT(glm::distance(playerAt(), e1), w->radius + 1.f);
    // The two waits bracket the blast: 0.45 seconds is just before it and 0.55 just after.
    realSeconds(0.45f);
    EXPECT_FALSE(enemy(0).hitController->IsDead()) << "not before half a second";
    realSeconds(0.1f);
    EXPECT_TRUE(enemy(0).hitController->IsDead());
    EXPECT_FALSE(enemy(1).hitController->IsDead());
}

TEST_F(RangedSkillTest, FreezeHoldsEveryEnemyAPunchThawsOneAndItsCrystalSinksOnce) {
    start(Freeze);
    EXPECT_TRUE(ui().waitRestart);
    for (int i = 0; i < enemies(); ++i)
        EXPECT_TRUE(enemy(i).hitController->IsFreezing()) << i;
    // These pointers are used only up to the punch. One crystal is destroyed after that, so later
    // checks search the scene again.
    auto crystals = engine::findObjectsOfType<Crystal>();
    ASSERT_EQ(static_cast<int>(crystals.size()), enemies());
    frames(70); // risen in one second of game time
    // Each crystal must have reached its own end height before the punch, so that a sinking one is
    // told from one still rising.
    for (Crystal* c : crystals)
        EXPECT_NEAR(c->transform().position().y, c->_endPos.y, 1e-3f);
    int sinkingBefore = static_cast<int>(
        std::count_if(crystals.begin(), crystals.end(), [](Crystal* c) { return c->sinking(); }));
    EXPECT_EQ(sinkingBefore, 0);
    ASSERT_TRUE(punchEnemy(0));
    EXPECT_FALSE(enemy(0).hitController->IsFreezing()) << "a punch thaws at once";
    EXPECT_TRUE(enemy(1).hitController->IsFreezing());
    frames(70);
    EXPECT_EQ(static_cast<int>(engine::findObjectsOfType<Crystal>().size()), enemies() - 1)
        << "its crystal sank and went";
    realSeconds(5.f);
    for (int i = 0; i < enemies(); ++i)
        EXPECT_FALSE(enemy(i).hitController->IsFreezing());
    // The thaw only starts the sinking; the crystals need these frames to go down and be removed.
    frames(70);
    EXPECT_TRUE(engine::findObjectsOfType<Crystal>().empty());
}

TEST_F(RangedSkillTest, AFreezeEndingAfterAReloadTouchesNothingGone) {
    start(Freeze);
    realSeconds(1.f);
    // The scene is replaced while the freeze still runs, and the wait that follows carries on past
    // its end in the new scene.
    reload();
    realSeconds(5.f);
    EXPECT_TRUE(engine::findObjectsOfType<Crystal>().empty());
}

TEST_F(RangedSkillTest, TheFloodLiftsTheEnemiesThenSinksAndTheyMayGetUpAgain) {
    start(WaterSkin);
    WaterMan& flood = *dynamic_cast<WaterMan*>(skills().skills[WaterSkin].get());
    engine::Transform& water = *flood.water;
    EXPECT_TRUE(water.gameObject().activeSelf());
    ASSERT_TRUE(within(240, [&] { return allDown(); })) << "the water knocks them out";
    for (int i = 0; i < enemies(); ++i) {
        EXPECT_FALSE(enemy(i).hitController->canRevive) << "nobody gets up in the water";
        // With gravity off on the root body, the water can carry the enemy upwards.
        EXPECT_FALSE(enemy(i).hitController->rootBody()->useGravity());
    }
    EXPECT_FALSE(player().hitController->IsDead()) << "the player is not touched";
    realSeconds(5.f);
    EXPECT_FALSE(flood._enabled);
    // The skill is already off here, but the water object stays active until it has gone down.
    // Revival and gravity are checked only after that.
    ASSERT_TRUE(within(600, [&] { return !water.gameObject().activeSelf(); })) << "sinks and hides";
    for (int i = 0; i < enemies(); ++i) {
        EXPECT_TRUE(enemy(i).hitController->canRevive);
        EXPECT_TRUE(enemy(i).hitController->rootBody()->useGravity());
    }
}

TEST_F(RangedSkillTest, TheCyborgLaserKnocksOutWhatItTouches) {
    start(Cyborg);
    engine::GameObject& laser = dynamic_cast<CyborgSkill*>(skills().skills[Cyborg].get())->line->gameObject();
    engine::Vec3 e0 = enemy(0).bodyTransform()->position();
    engine::Vec3 from = laser.transform().position();
    // The test aims the beam itself. The height difference is left out, so the beam stays level as
    // it turns towards enemy 0.
    laser.transform().setForward(glm::normalize(engine::Vec3(e0.x - from.x, 0, e0.z - from.z)));
    ASSERT_TRUE(within(30, [&] { return enemy(0).hitController->IsDead(); }));
    EXPECT_FALSE(player().hitController->IsDead());
}

TEST_F(RangedSkillTest, TheNinjaVisitsEveryStandingEnemyInTurnThenReports) {
    start(Ninja);
    EXPECT_TRUE(ui().waitRestart) << "the button waits for the whole tour";
    EXPECT_TRUE(skills().alwaysAttack && skills().noDamage);
    // Drops the height, so the distances compare only positions on the ground.
    auto flat = [](engine::Vec3 v) { return engine::Vec3(v.x, 0, v.z); };
    // No frame has run since the tap, so the first jump happens within it.
    EXPECT_LE(glm::distance(flat(playerAt()), flat(enemy(0).bodyTransform()->position())), 1.2f);
    realSeconds(0.5f);
    EXPECT_LE(glm::distance(flat(playerAt()), flat(enemy(1).bodyTransform()->position())), 1.5f);
    // Brings the total to 1.05 seconds, just past two stops of half a second, when the tour must
    // have ended and cleared its flags.
    realSeconds(0.55f);
    EXPECT_FALSE(ui().waitRestart);
    EXPECT_FALSE(skills().alwaysAttack || skills().noDamage);
}

TEST_F(RangedSkillTest, ANinjaWithEveryEnemyDownGoesNowhereAndReportsAtOnce) {
    play(1, Ninja);
    engine::Prefs::setInt("SkinSkill8", 1);
    // Everyone is knocked out before the tap, so the tour finds no target.
    for (int i = 0; i < enemies(); ++i)
        enemy(i).hitController->Die();
    engine::Vec3 at = playerAt();
    tapWhenReady();
    // Checked without running a frame, so the end must be reported inside the tap.
    EXPECT_FALSE(ui().waitRestart);
    EXPECT_FALSE(skills().alwaysAttack || skills().noDamage);
    EXPECT_NEAR(glm::distance(playerAt(), at), 0.f, 1e-4f);
}

} // namespace
