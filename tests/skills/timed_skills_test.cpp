// The timed close-combat skills and the musician, each started from the button on a real level:
// what they switch on, that it lasts, and that their end restores the shared state, also when the
// scene was reloaded meanwhile.
#include "SkillFixture.h"

#include "game/combat/EnemyController.h"
#include "game/combat/Hand.h"
#include "game/menu/NewSkinChanger.h"
#include "game/menu/SkinBodyRenderer.h"
#include "game/skills/FlashSkill.h"
#include "game/skills/HulkSkill.h"
#include "game/skills/JuggernautSkill.h"
#include "game/skills/NarutoSkill.h"
#include "game/skills/TimedSkills.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace {

// Skin ids, used both as the index into the skill table and as the number in the "SkinSkill" key.
// The first eight count up from 0; Naruto and Musician need explicit values because the ids before
// them are left out.
enum Skin {
    Boxer = 0,
    Killer,
    Hulk,
    Jugernaut,
    Wrestler,
    Cyborg,
    Astronauth,
    Flash,
    Naruto = 9,
    Musician = 15
};

class TimedSkillTest : public SkillTest {
  protected:
    // Stores the unlock key, loads the level and taps once the button is ready. The skill is
    // already running on return, so a case that has to change the skill's fields first must do
    // these steps itself, as the hulk one does.
    void start(int level, int skin) {
        engine::Prefs::setInt("SkinSkill" + std::to_string(skin), 1);
        play(level, skin);
        tapWhenReady();
    }
    // T has to be the type of the component in that slot, since the cast's result is used without
    // a null test. The reference belongs to the current scene; fetch it again after a reload.
    template <class T> T& skill(int skin) {
        return *dynamic_cast<T*>(skills().skills[static_cast<std::size_t>(skin)].get());
    }
    // True only with both gloves on; one alone gives false.
    bool gloves() {
        return FighterController::Main->leftPowerUp->activeSelf() &&
               FighterController::Main->rightPowerUp->activeSelf();
    }
    // The state that skills share through the controller. additionalAttack is compared with
    // exactly 0, so a skill must take off just what it added. A new shared flag has to be listed
    // here, or the cases will not notice when it stays on.
    bool noFlags() {
        const SkillController& c = skills();
        return !c.noDamage && !c.useOneShot && !c.alwaysAttack && !c.dance && !c.zeroGPunch && !c.powerUp &&
               !c.boxerSkill && c.additionalAttack == 0;
    }
};

TEST_F(TimedSkillTest, BoxerGlovesAddFourHundredToEveryLandedHitForItsTime) {
    start(3, Boxer);
    EXPECT_TRUE(gloves());
    EXPECT_TRUE(ui().waitRestart) << "the button drains over the skill's time";
    ASSERT_TRUE(punchEnemy(0));
    EXPECT_FLOAT_EQ(enemy(0).hitController->lastPush.special, 400.f);
    EXPECT_TRUE(gloves()) << "a landed hit keeps them while the skill runs";
    realSeconds(6.1f);
    EXPECT_TRUE(noFlags());
    EXPECT_FALSE(gloves());
    // lastPush is kept per enemy. Enemy 1 has not been punched yet, so its value comes from this
    // punch and not from the 400 given to enemy 0.
    ASSERT_TRUE(punchEnemy(1));
    EXPECT_FLOAT_EQ(enemy(1).hitController->lastPush.special, 0.f);
}

TEST_F(TimedSkillTest, KillerOneShotWaitsForItsHitAndIsSpentByIt) {
    start(3, Killer);
    // A skill without an active time leaves waitRestart false: the button goes straight into its
    // cool-down with no drain.
    EXPECT_FALSE(ui().waitRestart) << "acts at once";
    realSeconds(8.f);
    EXPECT_TRUE(skills().useOneShot) << "no time limit";
    EXPECT_TRUE(gloves());
    ASSERT_TRUE(punchEnemy(0));
    EXPECT_FLOAT_EQ(enemy(0).hitController->lastPush.special, 600.f);
    EXPECT_FALSE(skills().useOneShot);
    EXPECT_FALSE(gloves());
}

// With the punch boost on (a stored "PunchCount"), the gloves are the boost's for the whole
// attempt: neither a skill's landed hit nor its end takes them off.
TEST_F(TimedSkillTest, ThePunchBoostKeepsItsGlovesThroughSkillsAndHits) {
    for (int skin : {Boxer, Killer, Jugernaut}) {
        SCOPED_TRACE(skin);
        // Stored before start() in each round, so the level finds it when the attempt begins; the
        // check of powerUpRestart confirms that it was taken up.
        engine::Prefs::setInt("PunchCount", 1);
        start(3, skin);
        ASSERT_TRUE(LevelManager::powerUpRestart);
        EXPECT_TRUE(gloves());
        ASSERT_TRUE(punchEnemy(0));
        EXPECT_GT(enemy(0).hitController->lastPush.special, 0.f);
        EXPECT_TRUE(gloves()) << "after the hit";
        // Long enough for the two timed skills to end, as the boxer is over by 6.1 s and the
        // juggernaut by 4.1 s. The killer's flag is already spent by the hit above.
        realSeconds(6.5f);
        EXPECT_TRUE(noFlags());
        EXPECT_TRUE(gloves()) << "after the skill";
    }
}

TEST_F(TimedSkillTest, HulkGrowsOverAQuarterSecondAndShrinksBackAtItsEnd) {
    // start() is not used here, because durationTime has to be shortened after the level is loaded
    // and before the tap.
    play(3, Hulk);
    HulkSkill& hulk = skill<HulkSkill>(Hulk);
    hulk.durationTime = 3.f;
    engine::Prefs::setInt("SkinSkill2", 1);
    tapWhenReady();
    engine::Transform& rag = *hulk.ragDoll;
    EXPECT_FLOAT_EQ(skills().additionalAttack, hulk.damageFactor);
    // additionalAttack holds the full damageFactor as soon as the skill starts, so this punch need
    // not wait for the growth.
    ASSERT_TRUE(punchEnemy(1));
    const float grownPush = enemy(1).hitController->lastPush.root;
    struct Case {
        float at, scale;
    };
    float t = 0;
    // The scale runs from 1 to 1.6 in the first 0.25 s and back in the last 0.25 s of the 3 s.
    // Halfway up, at 0.125 s, it is 1 + 0.6 / 2 = 1.3, and again halfway down at 2.875 s.
    for (Case c :
         {Case{0.125f, 1.3f}, Case{0.5f, 1.6f}, Case{2.7f, 1.6f}, Case{2.875f, 1.3f}, Case{3.05f, 1.f}}) {
        // Turns the gap to the next point into frames of 0.01 s. The first gap is 12.5 frames and
        // rounds to 13, so the scale is read at 0.13 s as about 1.31. One frame changes it by
        // 0.024, which the tolerance of 0.04 allows for.
        frames(static_cast<int>(std::lround((c.at - t) * 100)), 0.01f);
        t = c.at;
        EXPECT_NEAR(rag.localScale().x, c.scale, 0.04f) << "at " << c.at;
        // The ragdoll and the skin are separate transforms and must carry the same scale at each
        // point, or the body seen would not fit the body that collides.
        EXPECT_FLOAT_EQ(hulk.skinTr->localScale().y, rag.localScale().y);
    }
    EXPECT_TRUE(noFlags());
    // Subtracting this push from the grown one cancels the punch's base strength, so the test
    // needs no number for it.
    ASSERT_TRUE(punchEnemy(0));
    EXPECT_FLOAT_EQ(grownPush - enemy(0).hitController->lastPush.root, hulk.damageFactor)
        << "grown, the same punch pushes harder by the skill's extra damage, and no longer after it";
}

TEST_F(TimedSkillTest, JuggernautSpinsWithItsAxesUntouchableAndAlwaysAttacking) {
    start(3, Jugernaut);
    JuggernautSkill& jug = skill<JuggernautSkill>(Jugernaut);
    EXPECT_TRUE(jug.leftAxe->activeSelf() && jug.rightAxe->activeSelf());
    EXPECT_TRUE(skills().alwaysAttack && skills().noDamage && skills().powerUp);
    float yaw = jug.transform().eulerAngles().y;
    frames(5);
    // The absolute value accepts a spin either way, and a step across 360 degrees, such as 350 to
    // 10, still reads as a large change.
    EXPECT_GT(std::abs(jug.transform().eulerAngles().y - yaw), 10.f) << "spinning";
    // The test sets no isAttacking here; alwaysAttack is what should let the hit through.
    EXPECT_TRUE(player().hitController->CanHitThisTarget(enemy(0).hitController.get()));
    ASSERT_TRUE(punchEnemy(0));
    EXPECT_FLOAT_EQ(enemy(0).hitController->lastPush.special, 100.f);
    HitControllerUnit& me = *player().hitController;
    // A false result means the hit was refused. The attacker is an enemy, so noDamage is what has
    // to stop it.
    EXPECT_FALSE(me.TakeHit(me.hitBodyParts.front().get(), {}, {0, 0, 1}, false, &enemy(1))) << "immune";
    realSeconds(4.1f);
    EXPECT_TRUE(noFlags());
    EXPECT_FALSE(jug.leftAxe->activeSelf() || jug.rightAxe->activeSelf());
    EXPECT_FALSE(jug.spin);
}

TEST_F(TimedSkillTest, WrestlerOutlineReturnsToNormalAlsoAfterTheLevelEnded) {
    start(3, Wrestler);
    engine::Material& body = NewSkinChanger::Instance->bodyRender->material();
    EXPECT_EQ(body.getInt("_Stencil"), 6);
    EXPECT_FLOAT_EQ(body.getFloat("_OutWidth"), 6.f);
    EXPECT_TRUE(skills().noDamage);
    // The button goes off while the skill still has most of its 5 s to run. The outline must be
    // restored all the same, so the skill's end may not depend on the button being active.
    LevelManager::skillButtonSwitch.invoke(false); // the level ends
    realSeconds(5.1f);
    EXPECT_EQ(body.getInt("_Stencil"), 5);
    EXPECT_FLOAT_EQ(body.getFloat("_OutWidth"), 3.f);
    EXPECT_TRUE(noFlags());
}

TEST_F(TimedSkillTest, CyborgLaserShowsForItsDuration) {
    start(3, Cyborg);
    engine::GameObject& laser = skill<CyborgSkill>(Cyborg).line->gameObject();
    EXPECT_TRUE(laser.activeInHierarchy());
    // 3.9 s and then 4.1 s close in on the 4 s duration from both sides.
    realSeconds(3.9f);
    EXPECT_TRUE(laser.activeInHierarchy());
    realSeconds(0.2f);
    EXPECT_FALSE(laser.activeInHierarchy());
}

TEST_F(TimedSkillTest, MusicianMakesEveryLivingEnemyDance) {
    start(3, Musician);
    MusicianSkill& m = skill<MusicianSkill>(Musician);
    EXPECT_TRUE(m.guitar->activeSelf());
    EXPECT_TRUE(m.notes->isPlaying());
    // A few frames for the enemies to pick up the shared dance flag. Any danceState other than 0
    // counts as dancing, so the choice of dance stays open.
    frames(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(enemy(i).enemyController->danceState, 0) << "enemy " << i;
    realSeconds(5.1f);
    EXPECT_FALSE(skills().dance);
    EXPECT_FALSE(m.guitar->activeSelf());
    EXPECT_FALSE(m.notes->isPlaying());
    frames(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(enemy(i).enemyController->danceState, 0);
}

TEST_F(TimedSkillTest, FlashSlowsTheWorldNotThePlayerAndEndsAtTimeScaleOne) {
    start(3, Flash);
    FlashSkill& flash = skill<FlashSkill>(Flash);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), flash.timeScale);
    EXPECT_TRUE(SlowmoController::isDisable);
    // On unscaled time the player's animation keeps its full speed while the world runs slowed.
    EXPECT_EQ(flash.playerAnim->updateMode(), engine::AnimatorUpdateMode::UnscaledTime);
    ASSERT_FALSE(flash.renderers.empty());
    for (auto& r : flash.renderers)
        EXPECT_TRUE(r->emitting);
    EXPECT_TRUE(skills().noDamage);
    SlowmoController::main->MakeSlowmo(); // blocked: the skill owns the time scale
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), flash.timeScale);
    ASSERT_TRUE(punchEnemy(0));
    const float fastPush = enemy(0).hitController->lastPush.root;
    // The skill has to time itself in real seconds. At a time scale of 0.3, 4.1 s is only about
    // 1.2 s of game time, so a count in game time would still be running here.
    realSeconds(4.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(SlowmoController::isDisable);
    EXPECT_EQ(flash.playerAnim->updateMode(), engine::AnimatorUpdateMode::Normal);
    for (auto& r : flash.renderers)
        EXPECT_FALSE(r->emitting);
    EXPECT_TRUE(noFlags());
    ASSERT_TRUE(punchEnemy(1));
    EXPECT_FLOAT_EQ(fastPush - enemy(1).hitController->lastPush.root, flash.addDamage)
        << "the extra damage is added to the punch while the skill runs, and only then";
}

// A reload in the middle of any timed skill: the new scene starts clear, and the old routine's
// end leaves the flags clear, the time scale at 1 and slow motion free.
TEST_F(TimedSkillTest, AReloadMidSkillLeavesTheSharedStateRestored) {
    // The killer is left out because its one shot has no time limit and so no routine that ends
    // later.
    for (int skin : {Boxer, Hulk, Jugernaut, Wrestler, Cyborg, Astronauth, Flash, Naruto, Musician}) {
        SCOPED_TRACE(skin);
        start(3, skin);
        realSeconds(0.5f);
        reload();
        MenuUI::Main->skinId = skin;
        EXPECT_TRUE(noFlags());
        // 0.5 + 8.2 = 8.7 s since the start, past the end of the longest skill here, Naruto's at
        // about 8 s. The flags are checked on both sides of this wait: first for the new scene's
        // clean start, then for what the old routine's end did to it.
        realSeconds(8.2f);
        EXPECT_TRUE(noFlags());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_FALSE(SlowmoController::isDisable);
    }
}

} // namespace

namespace {

TEST_F(TimedSkillTest, AstronautPunchesTakeTheStruckEnemysGravity) {
    start(3, Astronauth);
    EXPECT_TRUE(skills().zeroGPunch);
    // The player's right fist meets enemy 0's first bone while attacking.
    FighterController& f = *FighterController::Main;
    // The attack flag and the collision are supplied by hand, so the result does not hang on the
    // physics bringing fist and bone together.
    f.isAttacking = true;
    HitControllerUnit& target = *enemy(0).hitController;
    engine::GameObject* bone = target.hitBodyParts.front().get();
    engine::Collision c;
    c.collider = bone->getComponent<engine::Collider>();
    c.transform = &bone->transform();
    c.gameObject = bone;
    // Ends the case if the bone has no collider, before the hand is given an incomplete collision.
    ASSERT_TRUE(c.collider);
    f.rHand->onCollisionEnter(c);
    EXPECT_GT(target.timeZG, 0.f);
    EXPECT_FALSE(target.rootBody()->useGravity());
    realSeconds(6.1f);
    EXPECT_FALSE(skills().zeroGPunch);
}

TEST_F(TimedSkillTest, NarutoCallsAnAllyThatFightsOnThePlayersSideForItsTime) {
    start(1, Naruto);
    NarutoSkill& n = skill<NarutoSkill>(Naruto);
    ASSERT_TRUE(n._red);
    // Good only while the ally exists. The check at the end therefore asks n._red and leaves this
    // reference alone.
    Redirector& ally = *n._red;
    EXPECT_TRUE(ally.IsNarutoSkill);
    EXPECT_LT(glm::distance(ally.bodyTransform()->position(), player().bodyTransform()->position()), 2.f)
        << "appears beside the player";
    frames(5);
    ASSERT_TRUE(ally.enemyController->initialized()) << "it joins the fight at once";
    Redirector* target = ally.enemyController->target.get();
    ASSERT_TRUE(target);
    EXPECT_TRUE(target == &enemy(0) || target == &enemy(1)) << "it goes for an enemy";
    HitControllerUnit& h = *ally.hitController;
    // The attacker passed in is the player, so this refusal tests the ally's side and not a
    // general immunity.
    EXPECT_FALSE(h.TakeHit(h.hitBodyParts.front().get(), {}, {0, 0, 1}, false, &player()))
        << "the player cannot hurt it";
    realSeconds(8.1f);
    // One more frame lets the removal take effect before n._red is tested.
    frames(1);
    EXPECT_FALSE(n._red) << "gone when the time is up";
}

} // namespace
