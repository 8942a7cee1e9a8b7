// The skill button's states, the unlock path and the rage gauge, on the real game scene.
#include "SkillFixture.h"

#include "game/skills/RageUI.h"
#include "game/skills/SkillAttention.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// A skill that reports as told and counts its starts.
class ProbeSkill : public Skill {
  public:
    // Handed to the callback as the skill's report. With rewers false the button starts its
    // cool-down at the tap; with rewers true it first drains for duration seconds.
    bool rewers = false;
    float duration = 0;
    int starts = 0;
    // The callback runs inside this call, before it returns. starts is raised first, so a start
    // given no callback is counted too.
    void StartSkill(Callback callback) override {
        ++starts;
        if (callback) callback(rewers, duration);
    }
};

class SkillButtonTest : public SkillTest {
  protected:
    // Takes over the skin's slot in the loaded scene's skill table, so play() has to come first.
    // Each case follows it with ui().Change(true), which makes the button start over with the
    // probe's cool-down. No case uses the returned reference after reload().
    ProbeSkill& probe(int skin, float coolDown) {
        ProbeSkill& p = engine::GameObject::create("Probe").addComponent<ProbeSkill>();
        p.coolDown = coolDown;
        skills().skills[static_cast<std::size_t>(skin)] = &p;
        return p;
    }
    float fill() { return ui().currentSkill()->fill1->fillAmount(); }
    float ring() { return ui().currentSkill()->fill2->fillAmount(); }
    // A missing object counts as not shown. Only the object's own switch is read, not its
    // parents'.
    bool shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(SkillButtonTest, CoolsDownInRealTimeThenIsReadyAndATapStartsTheSkillOnce) {
    play(0, 0);
    ProbeSkill& p = probe(0, 2.f);
    ui().Change(true);
    engine::Time::setTimeScale(0.f); // the cool-down runs on real time
    realSeconds(1.f);
    // 1 s of the 2 s cool-down gives 1 / 2 = 0.5. The tolerance of 0.03 is 0.06 s of that
    // cool-down.
    EXPECT_NEAR(fill(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(fill(), ring());
    tap();
    EXPECT_EQ(p.starts, 0) << "not ready yet";
    // 1.0 + 1.1 = 2.1 s in all, just past the 2 s cool-down.
    realSeconds(1.1f);
    EXPECT_TRUE(ui().canUseSkill);
    EXPECT_FLOAT_EQ(fill(), 1.f);
    EXPECT_TRUE(ui().anim->isPlaying()) << "the attention animation plays while ready";
    EXPECT_FALSE(shown(ui().block)) << "skin 0 needs no unlock";
    tap();
    tap();
    EXPECT_EQ(p.starts, 1) << "a second tap while it cools down again is ignored";
    EXPECT_FALSE(ui().anim->isPlaying());
}

TEST_F(SkillButtonTest, ZeroCoolDownIsReadyInTheFirstFrame) {
    play(0, 0);
    probe(0, 0.f);
    ui().Change(true);
    frames(1);
    EXPECT_TRUE(ui().canUseSkill);
}

TEST_F(SkillButtonTest, AnInstantSkillShowsItsHintForTwoSecondsWhileTheCoolDownRuns) {
    play(0, 0);
    // 3 s outlasts the 2 s hint, so the hint goes away while the cool-down is still running.
    probe(0, 3.f);
    ui().Change(true);
    tapWhenReady();
    EXPECT_TRUE(shown(ui().skillHint));
    EXPECT_EQ(ui().hintText->text, ui().currentSkill()->text);
    EXPECT_EQ(ui().bgHint->color, ui().currentSkill()->color);
    EXPECT_FALSE(ui().waitRestart);
    EXPECT_FLOAT_EQ(ui().time, 3.f) << "the cool-down starts at once";
    realSeconds(1.9f);
    EXPECT_TRUE(shown(ui().skillHint));
    // 1.9 + 0.2 = 2.1 s: the two checks close in on the 2 s mark from both sides.
    realSeconds(0.2f);
    EXPECT_FALSE(shown(ui().skillHint));
}

TEST_F(SkillButtonTest, ATimedSkillDrainsTheButtonBeforeTheCoolDownStarts) {
    play(0, 0);
    ProbeSkill& p = probe(0, 3.f);
    // Both fields are set before the tap, because the probe reads them at the moment it reports.
    p.rewers = true;
    p.duration = 2.f;
    ui().Change(true);
    tapWhenReady();
    realSeconds(1.f);
    EXPECT_TRUE(ui().waitRestart);
    EXPECT_NEAR(fill(), 0.5f, 0.03f) << "drains over the active time";
    EXPECT_TRUE(shown(ui().skillHint)) << "the hint stays up through the drain";
    realSeconds(1.1f);
    EXPECT_FALSE(ui().waitRestart);
    EXPECT_FALSE(shown(ui().skillHint));
    // A cool-down begun at the tap would be down to about 3 - 2.1 = 0.9 by now; a value near 3
    // shows that it waited for the drain.
    EXPECT_GT(ui().time, 2.9f) << "the cool-down starts only after the drain";
}

TEST_F(SkillButtonTest, ALockedSkillIsReadyUnderItsOverlayUntilItsKeyIsStored) {
    play(0, 3);
    // With no cool-down to wait for, the lock is all that holds the skill back.
    ProbeSkill& p = probe(3, 0.f);
    ui().Change(true);
    frames(1);
    EXPECT_TRUE(ui().canUseSkill);
    EXPECT_TRUE(shown(ui().block));
    EXPECT_EQ(ui().blockWin->activeSelf(), false);
    // The reward for the advertisement unlocks it and, in the fight, starts it once the pop-up
    // is closed (not also while the pop-up pauses the game).
    grantSkillReward(3);
    EXPECT_EQ(engine::Prefs::getInt("SkinSkill3", 0), 1);
    EXPECT_TRUE(SkillController::CheckSkill(3));
    EXPECT_FALSE(shown(ui().block));
    EXPECT_EQ(p.starts, 0) << "nothing starts under the paused pop-up";
    EXPECT_TRUE(shown(ui().blockWin));
    EXPECT_TRUE(engine::Time::paused()) << "the pop-up pauses the game";
    ui().CloseNeedReward();
    // No frame runs between closing and this check, so the start has to happen inside
    // CloseNeedReward() itself.
    EXPECT_EQ(p.starts, 1) << "closing the pop-up starts the ready skill";
    EXPECT_FALSE(engine::Time::paused());
    EXPECT_FALSE(shown(ui().blockWin));
    // A reload keeps the unlock.
    reload();
    MenuUI::Main->skinId = 3;
    EXPECT_TRUE(SkillController::CheckSkill(3));
}

TEST_F(SkillButtonTest, TheLevelManagerSwitchesTheButtonOff) {
    play(0, 0);
    EXPECT_TRUE(ui().isActive);
    EXPECT_TRUE(ui().skillUI->activeSelf());
    LevelManager::skillButtonSwitch.invoke(false);
    // The flag and the object must both be off as soon as invoke() returns; no frame is run to let
    // the button catch up.
    EXPECT_FALSE(ui().isActive);
    EXPECT_FALSE(ui().skillUI->activeSelf());
}

TEST_F(SkillButtonTest, ADrainThatOutlivesItsSceneEndsQuietly) {
    play(0, 0);
    ProbeSkill& p = probe(0, 1.f);
    p.rewers = true;
    p.duration = 2.f;
    ui().Change(true);
    tapWhenReady();
    realSeconds(0.5f);
    reload();
    // 0.5 + 2.0 = 2.5 s since the tap, so the 2 s drain would reach its end inside the new scene.
    realSeconds(2.f);
    EXPECT_FALSE(ui().waitRestart) << "the new scene's button is not touched by the old drain";
}

TEST_F(SkillButtonTest, TheRageMarkerRestsAtItsEnds) {
    play(0, 0);
    engine::Ref<RageUI> rage = engine::findObjectOfType<RageUI>();
    ASSERT_TRUE(rage);
    struct Case {
        float force, y;
    };
    // Between the ends y is force - 205, so 205 gives 0 and 410 gives 205. Outside 0 to 410 it is
    // held: -50 stays at -205, and 900 at 205 instead of 695.
    for (Case c :
         {Case{-50.f, -205.f}, Case{0.f, -205.f}, Case{205.f, 0.f}, Case{410.f, 205.f}, Case{900.f, 205.f}}) {
        FighterController::force = c.force;
        // The position is read only after 200 frames and within 0.5, which leaves the marker free
        // to glide to its place.
        frames(200);
        EXPECT_NEAR(rage->range->anchoredPosition().y, c.y, 0.5f) << "charge " << c.force;
        EXPECT_FLOAT_EQ(rage->range->anchoredPosition().x, 0.f);
    }
}

} // namespace
