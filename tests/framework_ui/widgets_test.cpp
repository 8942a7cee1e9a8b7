// Fly-to icons, button animation, click listeners, drag-to-rotate, the frame-rate label, the
// safe-area fitter and the button handler base, on the virtual clock.
#include "framework/core/TheObjectPool.h"
#include "framework/ui/ButtonAnimation.h"
#include "framework/ui/ButtonComponents.h"
#include "framework/ui/ClickListeners.h"
#include "framework/ui/DragRotateTag.h"
#include "framework/ui/SmallComponents.h"
#include "framework/ui/UIHost.h"
#include "framework/ui/UIResVFX.h"
#include "framework/ui/UIResVFXBunch.h"
#include "framework/ui/UISafeArea.h"
#include "platform/assets/Addressables.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/framework_ui/UiTestSupport.h"

#include <cmath>

using namespace Vornkit;
using engine::GameObject;
using engine::Vec3;

namespace {

// Common base of the widget tests. The object pool is reached through static calls, so it is
// destroyed before the UI fixture takes down the rest.
class WidgetTest : public uitest::UiFixture {
  protected:
    void TearDown() override {
        TheObjectPool::Destroy(true);
        UiFixture::TearDown();
    }
    // Returns one shared event, reset to its defaults on every call. A reference kept from an
    // earlier call therefore changes with the next one, so set fields and use the event before
    // calling this again.
    static engine::PointerEventData& ev() {
        static engine::PointerEventData e;
        e = {};
        return e;
    }
};

// ---------------------------------------------------------------- fly-to icons

class ResVFXTest : public WidgetTest {
  protected:
    // A pool of fly-to icons and a bunch under a canvas-like root; icons' first appearance frames
    // are recorded.
    void makePool(int size) {
        GameObject& proto = GameObject::create("UIResVFX");
        proto.addComponent<engine::RectTransform>();
        proto.addComponent<PoolObject>();
        proto.addComponent<engine::Image>();
        proto.addComponent<UIResVFX>();
        // The prototype only serves as a template for the pool's copies, so it is switched off and
        // never shows up as an icon itself.
        proto.setActive(false);
        // The batch holds back the pool's awake step until Pools is filled in. Without it the
        // component would wake with an empty list as soon as it was added.
        world().beginAwakeBatch();
        GameObject& go = GameObject::create("Pools");
        go.addComponent<TheObjectPool>().Pools = {Pool{"UIResVFX", {&proto}, size, ResizePolicy::GROW}};
        world().endAwakeBatch();
    }
    // Collects the icons in child order, which is also their Idx order, and skips children that
    // are no icons. Call it right after Init, while the icons still hang under the bunch.
    std::vector<UIResVFX*> icons(GameObject& bunch) {
        std::vector<UIResVFX*> out;
        for (auto* t : bunch.transform().children())
            if (auto* v = t->gameObject().getComponent<UIResVFX>()) out.push_back(v);
        return out;
    }
};

// The count equals the amount up to a cap of 12, so 5 gives 5 and 40 gives 12. Zero and negative
// amounts give none, and a missing item gives 10.
TEST_F(ResVFXTest, IconCountFollowsTheAmount) {
    struct Case {
        std::optional<ResItem> item;
        int count;
    } cases[] = {{ResItem{"Resource", "SOFT", 5}, 5},
                 {ResItem{"Resource", "SOFT", 40}, 12},
                 {ResItem{"Resource", "SOFT", 0}, 0},
                 {ResItem{"Resource", "SOFT", -3}, 0},
                 {std::nullopt, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(ResVFXIconCount(c.item), c.count);
}

TEST_F(ResVFXTest, IconsAppearInTurnFlyInAndTheLastRemovesTheBunch) {
    makePool(12);
    GameObject& dest = GameObject::create("Counter");
    dest.transform().setPosition({300.f, 800.f, 0.f});
    // The target starts at 1.4 on purpose: ending at 1 shows that the punch sets the scale to one
    // rather than restoring what it found.
    dest.transform().setLocalScale(Vec3(1.4f));
    GameObject& bunchGo = GameObject::create("Bunch");
    auto& bunch = bunchGo.addComponent<UIResVFXBunch>();
    // This reference turns false once the object is destroyed, whereas bunchGo and bunch must not
    // be touched after that.
    engine::Ref<GameObject> bunchRef = &bunchGo;
    bunch.Init(ResItem{"Resource", "SOFT", 5}, &dest.transform(), {10.f, 20.f, 0.f}, 1.f);
    std::vector<UIResVFX*> made = icons(bunchGo);
    ASSERT_EQ(made.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(made[i]->Idx, i);
        // Only the icon with the highest index carries the link to the bunch, and that link is
        // what makes its landing remove the bunch.
        EXPECT_EQ(made[i]->Bunch.get(), i == 4 ? &bunchGo : nullptr);
        EXPECT_FALSE(made[i]->gameObject().activeSelf());
        EXPECT_EQ(made[i]->transform().localPosition(), Vec3(10.f, 20.f, 0.f));
    }
    // Frames of 0.02 s: icon i shows 0.08 × i s after the start (the first on the first frame).
    std::vector<int> shownAt(5, -1);
    int lastFrame = 0;
    // The limit of 150 frames, 3 s, ends the loop if the bunch is never removed. The icons in made
    // stay readable after the removal because they return to the pool instead of dying with their
    // parent.
    for (int f = 1; f <= 150 && bunchRef; ++f) {
        frames(1, 0.02f);
        for (int i = 0; i < 5; ++i)
            if (shownAt[i] < 0 && made[i]->gameObject().activeSelf()) shownAt[i] = f;
        lastFrame = f;
    }
    // A step of 0.08 s is four frames of 0.02 s, so icon 3 shows on frame 12. Icon 0 would come
    // out as frame 0, but the first frame that can be observed is 1.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shownAt[i], std::max(1, 4 * i)) << "icon " << i;
    EXPECT_FALSE(bunchRef); // removed by the last icon
    // The last icon lands 0.32 + 0.35 + 0.6 s after the start.
    EXPECT_NEAR(float(lastFrame) * 0.02f, 1.27f, 0.05f);
    EXPECT_NEAR(dest.transform().localScale().x, 1.f, 1e-4f); // punched from (1, 1, 1) back to it
    // The icons went back to the pool.
    for (UIResVFX* v : made)
        EXPECT_FALSE(v->gameObject().activeSelf());
}

// Calls the landing directly, without pool or flight, so that the link to the bunch is the only
// difference between the two icons.
TEST_F(ResVFXTest, OnlyTheLastIconRemovesTheBunchAndEachLandingRestartsThePunch) {
    GameObject& dest = GameObject::create("Counter");
    dest.transform().setLocalScale(Vec3(1.4f));
    GameObject& bunch = GameObject::create("Bunch");
    GameObject& first = GameObject::create("Icon0", &bunch.transform());
    auto& v0 = first.addComponent<UIResVFX>();
    engine::Ref<GameObject> bunchRef = &bunch;
    v0.Bunch = nullptr;
    v0.OnStarLanded(&dest.transform());
    EXPECT_EQ(dest.transform().localScale(), Vec3(1.f)); // the punch starts from (1, 1, 1)
    // Destruction shows only after a frame has run, so one passes before each check of the bunch.
    // It also lets the first punch move the scale, which the second landing has to set back to
    // exactly 1.
    frames(1, 0.02f);
    EXPECT_TRUE(bunchRef);
    GameObject& last = GameObject::create("Icon1", &bunch.transform());
    auto& v1 = last.addComponent<UIResVFX>();
    v1.Bunch = &bunch;
    v1.OnStarLanded(&dest.transform());
    EXPECT_EQ(dest.transform().localScale(), Vec3(1.f));
    frames(1, 0.02f);
    EXPECT_FALSE(bunchRef);
}

TEST_F(ResVFXTest, WithoutItemTenIconsShowTheSoftCurrencyPicture) {
    // Ten icons are requested from a pool of two, so this also covers the growing policy.
    makePool(2); // grows on demand
    // The picture has to be registered before Init. A sprite that is no placeholder then shows
    // that the icons resolved this very key although no item named it.
    engine::Addressables::registerSprite("Resource/SOFT.png",
                                         std::string(TF_SOURCE_DIR) + "/tests/framework_ui/soft_test.png");
    GameObject& dest = GameObject::create("Counter");
    GameObject& bunchGo = GameObject::create("Bunch");
    bunchGo.addComponent<UIResVFXBunch>().Init(std::nullopt, &dest.transform(), Vec3(0.f), 0.5f);
    std::vector<UIResVFX*> made = icons(bunchGo);
    ASSERT_EQ(made.size(), 10u);
    // The last argument of Init is the icon scale, and it reaches each icon as a uniform local
    // scale.
    EXPECT_EQ(made[3]->transform().localScale(), Vec3(0.5f));
    frames(2, 0.02f);
    auto sprite = made[0]->gameObject().getComponent<engine::Image>()->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->isPlaceholder());
}

TEST_F(ResVFXTest, AsyncBunchStopsWhenDestroyed) {
    engine::Addressables::registerTemplate("UIResVFXAsync",
                                           engine::Prefab("UIResVFXAsync", [](GameObject& root) {
                                               root.addComponent<engine::RectTransform>();
                                               root.addComponent<engine::Image>();
                                               root.addComponent<UIResVFXAsync>();
                                           }));
    GameObject& dest = GameObject::create("Counter");
    GameObject& bunchGo = GameObject::create("Bunch");
    auto& bunch = bunchGo.addComponent<UIResVFXBunchAsync>();
    bool finished = false;
    engine::CancellationToken token;
    // The coroutine reads its captures through this lambda object, so run has to stay alive as
    // long as the coroutine may resume. Being a local of the test, it does.
    auto run = [&]() -> engine::Task<> {
        // Named values: GCC 12 destroys temporaries of a co_await expression twice.
        std::optional<ResItem> item = ResItem{"Resource", "SOFT", 10};
        std::string icon = "Resource/SOFT.png";
        engine::Ref<engine::Transform> to = &dest.transform();
        engine::Task<> init = bunch.Init(item, icon, to, {5.f, 5.f, 0.f}, 1.f);
        co_await init;
        finished = true;
    };
    // The coroutine is started on the bunch's own component, which ties its life to the object
    // destroyed below.
    bunchGo.getComponent<UIResVFXBunchAsync>()->startCoroutine(run());
    frames(3, 0.02f);
    // The two bounds on the count prove that the destruction falls in the middle of the sequence,
    // with some icons made and others still to come.
    int made = static_cast<int>(bunchGo.transform().childCount());
    EXPECT_GE(made, 1);
    EXPECT_LT(made, 10); // one at a time
    engine::destroy(&bunchGo);
    frames(10, 0.02f);
    // The flag is set only after Init has completed, so it stays false when the wait is cut off.
    // From the destroy call on, bunchGo must not be used.
    EXPECT_FALSE(finished);
    (void)token;
}

// ---------------------------------------------------------------- buttons

TEST_F(WidgetTest, ButtonPressAndReleaseRunOnRealTime) {
    GameObject& go = GameObject::create("Button");
    auto& anim = go.addComponent<ButtonAnimation>();
    // With game time stopped, the scale can only change if the animation runs on unscaled time, as
    // buttons in a paused game need.
    engine::Time::setTimeScale(0.f);
    anim.onPointerDown(ev());
    EXPECT_TRUE(anim._isDown);
    frames(10, 0.02f); // 0.2 s
    EXPECT_NEAR(go.transform().localScale().x, 0.95f, 1e-5f);
    EXPECT_FALSE(anim._isTweeningInProgress);
    anim.onPointerUp(ev());
    // The release has two parts, 0.18 s up to 1.03 and 0.12 s back to 1, which makes 0.3 s in all.
    frames(9, 0.02f); // 0.18 s: the overshoot
    EXPECT_NEAR(go.transform().localScale().x, 1.03f, 1e-4f);
    frames(6, 0.02f); // 0.12 s: settled
    EXPECT_NEAR(go.transform().localScale().x, 1.f, 1e-5f);
    EXPECT_FALSE(anim._isTweeningInProgress);
}

TEST_F(WidgetTest, SlidingOffReturnsToRestAndALaterReleaseDoesNothing) {
    GameObject& go = GameObject::create("Button");
    // A rest scale other than 1 shows that the button returns to its own size and not to a fixed
    // one.
    go.transform().setLocalScale(Vec3(2.f));
    auto& anim = go.addComponent<ButtonAnimation>();
    anim.onPointerDown(ev());
    frames(10, 0.02f);
    // drag refers to the shared event, so the dragging flag lasts only until the next ev() call.
    // The second exit below therefore arrives with the flag cleared.
    engine::PointerEventData& drag = ev();
    drag.dragging = true;
    anim.onPointerExit(drag); // ignored while dragging
    EXPECT_TRUE(anim._isDown);
    anim.onPointerExit(ev());
    EXPECT_FALSE(anim._isDown);
    frames(5, 0.02f); // 0.1 s
    EXPECT_NEAR(go.transform().localScale().x, 2.f, 1e-5f);
    // The exit has already cleared _isDown, so this release has no press to finish and must not
    // start the overshoot.
    anim.onPointerUp(ev());
    frames(10, 0.02f);
    EXPECT_NEAR(go.transform().localScale().x, 2.f, 1e-5f); // no overshoot
}

// The cases place the limit between 0.4 and 0.6 s. After a gap of 0.6 s the late click starts a
// new pair, so a further click 0.3 s later completes it. A finished pair is used up: three quick
// clicks give one event and four give two.
TEST_F(WidgetTest, DoubleClickNeedsTwoClicksWithinTheDelay) {
    struct Case {
        std::vector<float> gaps; // seconds before each click after the first
        int events;
    } cases[] = {{{0.4f}, 1}, {{0.6f}, 0}, {{0.6f, 0.3f}, 1}, {{0.2f, 0.2f}, 1}, {{0.2f, 0.2f, 0.2f}, 2}};
    for (const Case& c : cases) {
        world().reset();
        auto& l = GameObject::create("Icon").addComponent<DoubleClickListener>();
        int events = 0;
        l.EventDoubleClick.subscribe([&] { ++events; });
        frames(1, 0.1f);
        l.onPointerClick(ev());
        for (float gap : c.gaps) {
            // The gap becomes a number of 0.1 s frames. Rounding is needed because a float
            // quotient can land just below the whole number, and plain truncation would then lose
            // a frame.
            frames(static_cast<int>(std::lround(gap / 0.1f)), 0.1f);
            l.onPointerClick(ev());
        }
        EXPECT_EQ(events, c.events) << c.gaps.size() << " gaps, first " << c.gaps[0];
    }
}

TEST_F(WidgetTest, ClickListenerAndButtonHandlerBase) {
    auto& l = GameObject::create("Tap").addComponent<ClickListener>();
    l.onPointerClick(ev()); // nobody listening: nothing happens
    int taps = 0;
    l.EventOnClick.subscribe([&] { ++taps; });
    l.onPointerClick(ev());
    EXPECT_EQ(taps, 1);

    GameObject& go = GameObject::create("Handler");
    go.addComponent<engine::Image>();
    auto& button = go.addComponent<engine::Button>();
    go.addComponent<UIButtonClick>();
    button.onClick.invoke();
    // The base handler only logs this message, so counting it tells how often the click arrived.
    EXPECT_EQ(log.count("Implement method in inherited scripts..."), 1);
    // An inactive handler must not react even when the button's event is invoked directly, so the
    // count stays at 1.
    go.setActive(false);
    button.onClick.invoke();
    EXPECT_EQ(log.count("Implement method in inherited scripts..."), 1);
}

TEST_F(WidgetTest, ClickSoundGoesThroughTheAudioHook) {
    std::vector<std::string> played;
    // The hook captures the local list by reference, so it has to be reset before the test
    // returns. That is done ahead of the comparison.
    uiHost().playSound = [&](const std::string& name, bool ui) {
        played.push_back(name + (ui ? ":ui" : ":game"));
    };
    GameObject& go = GameObject::create("Button");
    go.addComponent<engine::Image>();
    auto& button = go.addComponent<engine::Button>();
    go.addComponent<ButtonClickSound>();
    frames(1);
    button.onClick.invoke();
    resetUIHost();
    EXPECT_EQ(played, std::vector<std::string>{"Click:ui"});
}

// ---------------------------------------------------------------- drag to rotate

class DragTest : public WidgetTest {
  protected:
    // The camera stands 10 units in front of the hero at the origin, which sets the depth at which
    // pointer movement is measured. Input is static state, so it is cleared here and again in
    // TearDown.
    void SetUp() override {
        WidgetTest::SetUp();
        GameObject& cam = GameObject::create("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<engine::Camera>();
        cam.transform().setPosition({0.f, 0.f, -10.f});
        hero = &GameObject::create("Hero");
        tag = &GameObject::create("Preview").addComponent<DragRotateTag>();
        tag->SetHeroVisual(hero);
        // With this flag on, a press counts without asking RaycastHero. The test for a press off
        // the model switches it off to use its own ray result.
        tag->bUseCanvasRaycaster = true;
        engine::Input::clear();
    }
    void TearDown() override {
        engine::Input::clear();
        WidgetTest::TearDown();
    }
    // Feeding the position is not enough, since beginFrame makes it the current one. Call this
    // before frames() so that the tag sees the new position in its update.
    void pointerAt(float x, float y) {
        engine::Input::feedPointerPosition({x, y});
        engine::Input::beginFrame();
    }
    // The yaw is in degrees and may wrap, so a small turn to the negative side can read as nearly
    // 360. Compare larger turns through deltaAngle.
    float heroYaw() const { return engine::math::eulerAngles(hero->transform().localRotation()).y; }
    GameObject* hero = nullptr;
    DragRotateTag* tag = nullptr;
};

TEST_F(DragTest, ShortDragDoesNotRotateAndCountsAsTap) {
    int taps = 0;
    tag->OnPointerUpEvent = [&] { ++taps; };
    pointerAt(270.f, 480.f);
    tag->PointerDown();
    for (int i = 1; i <= 5; ++i) {
        pointerAt(270.f + float(i), 480.f); // a few pixels: well under one world unit at depth 10
        frames(1);
    }
    // Since the movement stays under the threshold, bMoved remains false, and that is what lets
    // PointerUp raise the tap event.
    EXPECT_FALSE(tag->bMoved);
    EXPECT_NEAR(heroYaw(), 0.f, 1e-4f);
    tag->PointerUp();
    EXPECT_EQ(taps, 1);
}

TEST_F(DragTest, FlickRotatesThenCoastsOut) {
    int taps = 0;
    tag->OnPointerUpEvent = [&] { ++taps; };
    pointerAt(100.f, 480.f);
    tag->PointerDown();
    // One frame at the press position gives the drag a starting point before the pointer jumps by
    // 100 pixels per frame.
    frames(1);
    for (int i = 1; i <= 4; ++i) {
        pointerAt(100.f + 100.f * float(i), 480.f);
        frames(1);
    }
    EXPECT_TRUE(tag->bMoved);
    const float dragged = heroYaw();
    // deltaAngle gives the signed shortest turn, so the check holds for either direction: a yaw of
    // 355 counts as 5 degrees.
    EXPECT_GT(std::abs(engine::math::deltaAngle(0.f, dragged)), 1.f);
    tag->PointerUp();
    EXPECT_EQ(taps, 0); // a drag is no tap
    const float last = tag->DeltaPos.x;
    frames(1);
    EXPECT_NEAR(tag->DeltaPos.x, last * 0.9f, 1e-4f);
    const float a = heroYaw();
    frames(1);
    const float b = heroYaw();
    // Each coasting frame first shrinks the speed to nine tenths and then turns by it. If the last
    // drag step was 10, the first frame turns 9 degrees and the second, between a and b, turns
    // 8.1.
    EXPECT_NEAR(engine::math::deltaAngle(a, b), last * 0.9f * 0.9f, 1e-2f);
}

TEST_F(DragTest, PressOffTheModelDoesNotTurnIt) {
    tag->bUseCanvasRaycaster = false;
    DragRotateTag::RaycastHero = [](engine::Vec2, GameObject*) { return false; };
    pointerAt(100.f, 480.f);
    tag->PointerDown();
    frames(1);
    pointerAt(400.f, 480.f);
    frames(2);
    DragRotateTag::RaycastHero = nullptr;
    EXPECT_FALSE(tag->bRaycastHit);
    EXPECT_NEAR(heroYaw(), 0.f, 1e-4f);
}

// ---------------------------------------------------------------- small components

TEST_F(WidgetTest, FpsLabelShowsTheRateInItsColour) {
    // One case for each colour: 10 FPS is red, 20 is amber and 30 is already green.
    struct Case {
        float dt;
        std::string text;
        engine::Color color;
    } cases[] = {{0.05f, "20 FPS", {1.f, 235.f / 255.f, 4.f / 255.f, 1.f}},
                 {1.f / 30.f, "30 FPS", {0.f, 1.f, 0.f, 1.f}},
                 {0.1f, "10 FPS", {1.f, 0.f, 0.f, 1.f}}};
    for (const Case& c : cases) {
        world().reset();
        GameObject& go = GameObject::create("FPS");
        auto& text = go.addComponent<engine::Text>();
        go.addComponent<FPSDisplay>();
        // Runs past half a second, with three frames to spare, so that the label has a measured
        // rate to show. At 0.1 s per frame this is 5 + 3 = 8 frames.
        frames(static_cast<int>(std::ceil(0.5f / c.dt)) + 3, c.dt);
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.color, c.color);
    }
}

TEST_F(WidgetTest, SafeAreaSetsAnchorsFromTheDeviceArea) {
    engine::Screen::setSize(1000, 2000);
    engine::Screen::setSafeArea({0.f, 100.f, 1000.f, 1800.f}); // 100 px cut at the bottom and the top
    GameObject& go = GameObject::create("Safe");
    auto& rect = go.addComponent<engine::RectTransform>();
    auto& area = go.addComponent<UISafeArea>();
    // Anchors are fractions of the screen: 100 / 2000 = 0.05 at the bottom and (100 + 1800) / 2000
    // = 0.95 at the top. They are in place as soon as the component is added, before any frame.
    EXPECT_EQ(rect.anchorMin(), engine::Vec2(0.f, 0.05f));
    EXPECT_EQ(rect.anchorMax(), engine::Vec2(1.f, 0.95f));
    EXPECT_FLOAT_EQ(area.TopCutoutArea(), 100.f);

    // With ConformY off, only the sides follow the area: 50 / 1000 = 0.05 and 950 / 1000 = 0.95,
    // while the vertical anchors span the full height. The top cutout is still reported, 2000 -
    // 1900 = 100.
    area.ConformY = false;
    engine::Screen::setSafeArea({50.f, 0.f, 900.f, 1900.f});
    frames(1);
    EXPECT_EQ(rect.anchorMin(), engine::Vec2(0.05f, 0.f));
    EXPECT_EQ(rect.anchorMax(), engine::Vec2(0.95f, 1.f));
    EXPECT_FLOAT_EQ(area.TopCutoutArea(), 100.f);
    // Anchors set by hand survive the next frame, which shows that the fitter writes them only
    // when the area changes and not on every update.
    rect.setAnchors({0.f, 0.f}, {1.f, 1.f});
    frames(1); // unchanged area: nothing is touched
    EXPECT_EQ(rect.anchorMin(), engine::Vec2(0.f, 0.f));

    // Without a RectTransform there is nothing to fit, so the component logs the error at once and
    // its whole object is gone after the next frame.
    GameObject& bare = GameObject::create("NoRect");
    engine::Ref<GameObject> bareRef = &bare;
    bare.addComponent<UISafeArea>();
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "Cannot apply safe area - no RectTransform found on NoRect"));
    frames(1);
    EXPECT_FALSE(bareRef);
    // Screen size and safe area are static, so they are restored for the tests that follow.
    engine::Screen::setSafeArea({});
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST_F(WidgetTest, RotateTurnsPerSecondAndStopsWhenStill) {
    GameObject& go = GameObject::create("Spinner");
    auto& r = go.addComponent<Rotate>();
    r.RotateSpeed = {0.f, 90.f, 0.f};
    r.ignoreTimescale = true;
    engine::Time::setTimeScale(0.f);
    // Four frames of 0.25 s make one second, hence 90 degrees at 90 per second. Game time is
    // stopped, so the turn comes from ignoreTimescale alone.
    frames(4, 0.25f);
    EXPECT_NEAR(engine::math::eulerAngles(go.transform().rotation()).y, 90.f, 0.01f);
    // A component with no speed set switches itself off in its first frame and costs no further
    // updates.
    auto& still = GameObject::create("Still").addComponent<Rotate>();
    frames(1);
    EXPECT_FALSE(still.enabled());
}

} // namespace

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

namespace {

TEST_F(WidgetTest, IgnoreCollisionsSwitchesOffEveryPair) {
    std::vector<engine::Collider*> colliders;
    for (int i = 0; i < 3; ++i)
        colliders.push_back(&GameObject::create("Box").addComponent<engine::BoxCollider>());
    // The list must be complete before the component wakes, so adding it and filling IgnoreUs
    // share one batch.
    world().beginAwakeBatch();
    GameObject& go = GameObject::create("Exclusions");
    auto& ignore = go.addComponent<IgnoreCollisions>();
    for (auto* c : colliders)
        ignore.IgnoreUs.push_back(c);
    world().endAwakeBatch();
    // Starting b at a + 1 visits each pair once and skips a collider paired with itself: 0-1, 0-2
    // and 1-2.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_TRUE(engine::Physics::getIgnoreCollision(*colliders[a], *colliders[b]));
    // A collider that is not in the list must keep colliding with the listed ones.
    auto& other = GameObject::create("Other").addComponent<engine::BoxCollider>();
    EXPECT_FALSE(engine::Physics::getIgnoreCollision(*colliders[0], other));
}

TEST_F(WidgetTest, DisableAfterPlayHidesAfterTheEffectAndItsDelay) {
    world().beginAwakeBatch();
    GameObject& go = GameObject::create("Burst");
    auto& ps = go.addComponent<engine::ParticleSystem>();
    ps.duration = 0.5f;
    auto& d = go.addComponent<DisableAfterPlay>();
    d.PS = &ps;
    d.Delay = 0.25f;
    world().endAwakeBatch();
    // The effect lasts 0.5 s and the delay adds 0.25 s, so the object hides at 0.75 s, the sixth
    // frame. Steps of 0.125 s are exact in binary, so the sum meets the limit without rounding
    // error.
    frames(5, 0.125f); // 0.625 s
    EXPECT_TRUE(go.activeSelf());
    frames(1, 0.125f);
    EXPECT_FALSE(go.activeSelf());
    go.setActive(true); // scheduled again on every enable
    // The new delay takes effect only with the next enable, hence the switch off and on. Four
    // frames are 0.5 s, which is enough without a delay but too short for the earlier 0.75 s.
    d.Delay = 0.f;
    go.setActive(false);
    go.setActive(true);
    frames(4, 0.125f);
    EXPECT_FALSE(go.activeSelf());
}

TEST_F(WidgetTest, FaceToCameraLooksTheWayTheCameraLooks) {
    GameObject& cam = GameObject::create("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>();
    // The third angle rolls the camera, so the check of the up vector fails if the sign merely
    // points the right way without tilting along.
    cam.transform().setRotation(engine::math::euler(20.f, 45.f, 10.f));
    GameObject& sign = GameObject::create("Sign");
    sign.transform().setPosition({3.f, 1.f, 2.f});
    sign.addComponent<FaceToCamera>();
    frames(1);
    const engine::Vec3 f = sign.transform().forward(), u = sign.transform().up();
    const engine::Vec3 cf = cam.transform().forward(), cu = cam.transform().up();
    // Both vectors have unit length, so a dot product of 1 means the same direction. The sign
    // copies the camera's orientation instead of turning towards its position, which is why it
    // stands off to the side.
    EXPECT_NEAR(glm::dot(f, cf), 1.f, 1e-4f);
    EXPECT_NEAR(glm::dot(u, cu), 1.f, 1e-4f);
}

} // namespace

#include "platform/animation/Animator.h"

namespace {

TEST_F(WidgetTest, AttentionAnimationPausesWhileTheButtonIsHeld) {
    GameObject& go = GameObject::create("Play");
    auto& animator = go.addComponent<engine::Animator>();
    auto& press = go.addComponent<ButtonAnimation>();
    auto& need = go.addComponent<NeedClickButton>();
    need.ButtonAnimator = &animator;
    need.ButtonAnimation = &press;
    need.onPointerDown(ev());
    EXPECT_FALSE(animator.enabled());
    need.onPointerUp(ev());
    // The animator comes back only after the button's release animation, so that the two do not
    // drive the button at the same time. The third frame reaches 0.375 s and passes the 0.3 s.
    frames(2, 0.125f); // 0.25 s of the 0.3 s release
    EXPECT_FALSE(animator.enabled());
    frames(1, 0.125f);
    EXPECT_TRUE(animator.enabled());

    need.onPointerDown(ev());
    need.onPointerUp(ev());
    // A re-enable is already waiting from the release just before. The four frames, 0.5 s, would
    // be long enough for it to fire if it were still pending.
    need.TurnOffForever(); // also drops the pending re-enable
    frames(4, 0.125f);
    EXPECT_FALSE(animator.enabled());
    // Later releases do not bring the animation back either; after TurnOffForever it takes an
    // explicit TurnOn, which acts at once.
    need.onPointerUp(ev());
    frames(4, 0.125f);
    EXPECT_FALSE(animator.enabled());
    need.TurnOn();
    EXPECT_TRUE(animator.enabled());
}

} // namespace
