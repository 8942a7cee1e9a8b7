/*
 * Runs tweens through whole frames of known length and compares values and callback order at exact
 * frame counts. A case starts tweens on the fixture's object, steps time with frames(), then reads
 * the transform or the list its callbacks filled. A frame lasts 1/60 s unless the call gives
 * another length, so 30 frames make half a second. The running tweens and the time scale are
 * shared state, so the fixture kills leftovers and cases that stop time start it again.
 */
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class TweenTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        tween::killAll();
        go = &GameObject::create("target");
    }
    void TearDown() override {
        // The callbacks capture locals of the test body by reference, and those are gone by now,
        // so no tween may stay behind to call them.
        tween::killAll();
        EngineTest::TearDown();
    }
    Transform& t() { return go->transform(); }
    GameObject* go = nullptr;
};

// The ends are compared exactly, because a finished tween has to land on its target without
// rounding. Unset has the same midpoint as OutQuad, 1 - 0.5² = 0.75, and InBack is below zero
// there because it first pulls back.
TEST(Eases, EndsAreExactAndMidpointsMatchTheirCurves) {
    struct Case {
        Ease ease;
        float mid;
    } cases[] = {
        {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},     {Ease::Unset, 0.75f},        {Ease::OutSine, 0.70710678f},
        {Ease::OutCirc, 0.8660254f}, {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(evaluateEase(c.ease, 0.f), 0.f);
        EXPECT_EQ(evaluateEase(c.ease, 1.f), 1.f);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.mid, 1e-5f);
    }
    // At 0.5 this curve can't be told from Linear, so a second point is checked: 2 × 0.25² =
    // 0.125, where Linear would give 0.25.
    EXPECT_NEAR(evaluateEase(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
}

TEST_F(TweenTest, IndependentTweensRunAtTimeScaleZeroAndScaledOnesWait) {
    Time::setTimeScale(0.f);
    GameObject& other = GameObject::create("scaled");
    tween::scale(t(), 0.95f, 0.2f).setIndependentUpdate().setEase(Ease::Linear);
    tween::scale(other.transform(), 0.5f, 0.2f);
    frames(6);
    EXPECT_NEAR(t().localScale().x, 0.975f, 1e-4f);
    frames(5);
    EXPECT_GT(t().localScale().x, 0.95f);
    frames(1); // the 12th frame of 1/60 s ends the 0.2 s exactly
    EXPECT_EQ(t().localScale(), Vec3(0.95f));
    EXPECT_EQ(tween::activeCount(&t()), 0);
    EXPECT_EQ(other.transform().localScale(), Vec3(1.f));
    EXPECT_EQ(tween::activeCount(&other.transform()), 1);
    Time::setTimeScale(1.f);
}

TEST_F(TweenTest, SequenceGrowsThenSettlesOnRealTime) {
    // A button release: up to 103 % in 0.18 s, back to 100 % in 0.12 s, time scale 0.
    Time::setTimeScale(0.f);
    std::vector<std::string> calls;
    Sequence s;
    // setIndependentUpdate is called on the sequence alone and carries both scale tweens in it
    // along while the time scale is 0.
    s.append(tween::scale(t(), 1.03f, 0.18f).onComplete([&] { calls.push_back("grown"); }))
        .append(tween::scale(t(), 1.f, 0.12f))
        .setIndependentUpdate()
        .onComplete([&] { calls.push_back("done"); });
    // 6 × 0.03 s = 0.18 s ends the growing step. The settling step then needs 0.12 s, four more
    // frames, so after three of them "done" must still be missing.
    frames(6, 0.03f);
    EXPECT_EQ(calls, std::vector<std::string>{"grown"});
    EXPECT_NEAR(t().localScale().x, 1.03f, 1e-5f);
    frames(3, 0.03f);
    EXPECT_EQ(calls, std::vector<std::string>{"grown"});
    frames(1, 0.03f);
    EXPECT_EQ(calls, (std::vector<std::string>{"grown", "done"}));
    EXPECT_EQ(t().localScale(), Vec3(1.f));
    EXPECT_FALSE(s.isActive());
    Time::setTimeScale(1.f);
}

TEST_F(TweenTest, DelayStartValuesAndCallbacks) {
    std::vector<std::string> calls;
    tween::localMove(t(), {10, 0, 0}, 0.5f).onComplete([&] { calls.push_back("first"); });
    // Starts where the first one ends, because it reads its start after the delay.
    tween::localMove(t(), {10, 20, 0}, 0.5f)
        .setDelay(0.5f)
        .setEase(Ease::Linear)
        .onStart([&] { calls.push_back("start:" + std::to_string(static_cast<int>(t().localPosition().x))); })
        .onComplete([&] { calls.push_back("second"); });
    frames(29);
    EXPECT_EQ(calls, std::vector<std::string>{});
    // Frame 30 reaches 0.5 s, where one tween ends and the other's delay runs out. The earlier
    // tween must be updated first, or the later one would read a start short of x = 10.
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "start:10"}));
    frames(15);
    EXPECT_NEAR(t().localPosition().y, 10.f, 1e-3f);
    EXPECT_NEAR(t().localPosition().x, 10.f, 1e-5f);
    frames(15);
    EXPECT_EQ(calls.back(), "second");
}

TEST_F(TweenTest, KillStopsEveryTweenOfATargetAndCanComplete) {
    auto& rect = go->addComponent<RectTransform>();
    int completed = 0;
    tween::scale(t(), 2.f, 1.f);
    tween::anchorPos(rect, {100, 0}, 1.f).onComplete([&] { ++completed; });
    frames(10);
    // Both tweens count, although one was started on the transform and the other on the
    // RectTransform: either one names the same target.
    EXPECT_EQ(tween::kill(rect), 2);
    Vec3 frozen = t().localScale();
    frames(10);
    EXPECT_EQ(t().localScale(), frozen);
    EXPECT_EQ(completed, 0);

    tween::anchorPos(rect, {100, 0}, 1.f).onComplete([&] { ++completed; });
    // With true the tween jumps to its end value and calls onComplete; the plain kill above did
    // neither.
    tween::kill(t(), true);
    EXPECT_EQ(rect.anchoredPosition(), Vec2(100, 0));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ATweenDiesQuietlyWithItsObject) {
    bool completed = false;
    tween::scale(t(), 2.f, 0.5f).onComplete([&] { completed = true; });
    frames(5);
    destroy(go);
    frames(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tween::activeCount(), 0);
}

TEST_F(TweenTest, PunchSwingsAndReturnsExactlyToTheStart) {
    t().setLocalScale(Vec3(1.f));
    float lowest = 1.f, highest = 1.f;
    tween::punchScale(t(), Vec3(0.2f, 0.2f, 0), 0.5f, 3, 1.f).setEase(Ease::Linear).onUpdate([&] {
        lowest = std::min(lowest, t().localScale().x);
        highest = std::max(highest, t().localScale().x);
    });
    frames(30);
    EXPECT_EQ(t().localScale(), Vec3(1.f));
    EXPECT_NEAR(highest, 1.2f, 2e-3f); // first swing at full strength
    EXPECT_LT(lowest, 0.95f);          // elastic: swings back past the start
    // Without elasticity the scale never goes below where it started.
    for (float u = 0; u <= 1.f; u += 0.01f)
        EXPECT_GE(tween::punchCurve(u, 3, 0.f), 0.f);
    EXPECT_EQ(tween::punchCurve(1.f, 3, 1.f), 0.f);
}

TEST_F(TweenTest, PathPassesThroughItsPointsAtConstantSpeed) {
    Vec3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 3, 0), p3(4, 0, 0);
    EXPECT_EQ(tween::catmullRom(p0, p1, p2, p3, 0.f), p1);
    EXPECT_EQ(tween::catmullRom(p0, p1, p2, p3, 1.f), p2);

    // Points on a line with uneven gaps: constant speed puts the middle of the time at the
    // middle of the length.
    tween::path(t(), {{1, 0, 0}, {4, 0, 0}}, 1.f, PathSpace::World, 10).setEase(Ease::Linear);
    // The path runs from x = 0 over 1 to 4, so half of its length is x = 2. Giving each piece
    // equal time would put the object at x = 1 here.
    frames(30);
    EXPECT_NEAR(t().position().x, 2.f, 0.02f);
    frames(30);
    EXPECT_EQ(t().position(), Vec3(4, 0, 0));
}

TEST_F(TweenTest, SequenceAppendJoinInsertAndCallbacksKeepTheirTimes) {
    std::vector<std::string> calls;
    auto note = [&](std::string s) { return [&calls, s] { calls.push_back(s); }; };
    GameObject& b = GameObject::create("b");
    Sequence s;
    s.append(tween::localMove(t(), {1, 0, 0}, 0.5f).onComplete(note("a")))
        .join(tween::localMove(b.transform(), {1, 0, 0}, 0.25f).onComplete(note("b")))
        .appendInterval(0.25f)
        .appendCallback(note("callback"))
        .insert(0.1f, tween::delayedCall(0.f, note("inserted")));
    // 0.5 s for the first move plus the 0.25 s interval. The joined move starts with the first and
    // ends inside it, and the inserted call at 0.1 s lies inside too, so neither adds length.
    EXPECT_FLOAT_EQ(s.duration(), 0.75f);
    frames(6);
    EXPECT_EQ(calls, std::vector<std::string>{"inserted"});
    frames(9);
    EXPECT_EQ(calls, (std::vector<std::string>{"inserted", "b"}));
    frames(15);
    EXPECT_EQ(calls, (std::vector<std::string>{"inserted", "b", "a"}));
    frames(15);
    EXPECT_EQ(calls, (std::vector<std::string>{"inserted", "b", "a", "callback"}));
}

TEST_F(TweenTest, FadesOfImagesAndGroups) {
    auto& image = go->addComponent<Image>();
    auto& group = go->addComponent<CanvasGroup>();
    image.color.a = 0.f;
    tween::fade(image, 1.f, 0.5f).setEase(Ease::Linear);
    tween::fade(group, 0.f, 0.5f).setEase(Ease::Linear);
    frames(15);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    // The group's alpha multiplies the image's own: 0.5 × 0.5 = 0.25.
    EXPECT_NEAR(image.effectiveColor().a, 0.25f, 1e-4f);
    frames(15);
    EXPECT_EQ(image.color.a, 1.f);
    EXPECT_EQ(group.alpha, 0.f);
}

TEST_F(TweenTest, AWorldResetEndsEveryTween) {
    bool called = false;
    Tween pending = tween::delayedCall(1.f, [&] { called = true; });
    Sequence running;
    Tween inside = tween::scale(t(), 2.f, 1.f);
    running.append(inside);
    frames(5);
    world().reset();
    EXPECT_FALSE(pending.isActive());
    EXPECT_FALSE(inside.isActive());
    tween::scale(GameObject::create("new").transform(), 2.f, 0.1f);
    // 70 frames pass the 1 s of the delayed call, so it would have fired had it survived, and the
    // new 0.1 s tween has time to finish and leave the count at 0.
    frames(70);
    EXPECT_FALSE(called);
    EXPECT_EQ(tween::activeCount(), 0);
}

} // namespace
