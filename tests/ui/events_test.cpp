/*
 * Checks how pointer input on a canvas becomes events and button clicks. Recorder components
 * append what they receive to one shared log, and the routing tests compare that log with the
 * exact expected order after moving the pointer frame by frame. The parameterized cases change one
 * property of the scene before the same tap, and the button tests count clicks and read the tint
 * instead of using the log.
 */
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "tests/ui/UiTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all recorders so that the order between objects shows. It outlives a test case, so
// SetUp empties it.
std::vector<std::string> events;

// Writes every pointer event it receives as "name:event".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public DragHandler {
  public:
    void onPointerDown(PointerEventData&) override { note("down"); }
    void onPointerUp(PointerEventData&) override { note("up"); }
    void onPointerClick(PointerEventData&) override { note("click"); }
    void onPointerEnter(PointerEventData&) override { note("enter"); }
    void onPointerExit(PointerEventData&) override { note("exit"); }
    void onBeginDrag(PointerEventData&) override { note("begindrag"); }
    void onDrag(PointerEventData&) override { note("drag"); }
    void onEndDrag(PointerEventData&) override { note("enddrag"); }

  private:
    void note(const char* what) { events.push_back(gameObject().name() + ":" + what); }
};

class PointerRoutingTest : public tftest::UiTest {
  public:
    void SetUp() override {
        UiTest::SetUp();
        events.clear();
        Canvas& canvas = makeCanvas();
        // Two 400×400 squares overlapping in the middle of the screen; "top" is drawn last.
        bottom = &makeRect(canvas.transform(), "bottom", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 0},
                           {400, 400});
        bottom->gameObject().addComponent<Recorder>();
        // Has no image, so it never catches the pointer itself. It spans the canvas and holds only
        // "top", so a CanvasGroup or a sibling change on it affects that square and leaves
        // "bottom" alone.
        group = &makeRect(canvas.transform(), "group", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false);
        top = &makeRect(group->transform(), "top", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0},
                        {400, 400});
        top->gameObject().addComponent<Recorder>();
    }
    // The first frame hovers with the button up, so the enter (and the exit from the previous
    // object) is logged before the press.
    void tap(Vec2 p) {
        pointer(p, false);
        pointer(p, true);
        pointer(p, false);
    }
    // Screen pixels, at half a pixel per canvas unit: "bottom" covers x 120 to 320 and "top" 220
    // to 420, both y 380 to 580. So x 270 hits both, 190 only "bottom" and 350 only "top".
    const Vec2 overlap{270, 480}, onlyBottom{190, 480}, onlyTop{350, 480}, nowhere{20, 20};
    RectTransform* bottom = nullptr;
    RectTransform* group = nullptr;
    RectTransform* top = nullptr;
};

TEST_F(PointerRoutingTest, TheTopmostReceiverGetsDownUpAndClick) {
    tap(overlap);
    EXPECT_EQ(events, (std::vector<std::string>{"top:enter", "top:down", "top:up", "top:click"}));
    events.clear();
    tap(onlyBottom);
    EXPECT_EQ(events, (std::vector<std::string>{"top:exit", "bottom:enter", "bottom:down", "bottom:up",
                                                "bottom:click"}));
}

// `name` becomes part of the test's name, so it must be unique and use only letters and digits.
// `setup` runs on the finished scene, just before the tap.
struct PassCase {
    const char* name;
    void (*setup)(PointerRoutingTest&);
    const char* receiver; // who gets the click at the overlap
};

class PointerPassTest : public PointerRoutingTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PointerPassTest, ClickGoesToTheExpectedSquare) {
    GetParam().setup(*this);
    tap(overlap);
    // Stops the case here when nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), std::string(GetParam().receiver) + ":click");
}

INSTANTIATE_TEST_SUITE_P(
    Blocking, PointerPassTest,
    ::testing::Values(
        PassCase{"GroupWithoutBlocksRaycasts",
                 [](PointerRoutingTest& fixture) {
                     fixture.group->gameObject().addComponent<CanvasGroup>().blocksRaycasts = false;
                 },
                 "bottom"},
        PassCase{"GroupFadedOutStillBlocks",
                 [](PointerRoutingTest& fixture) {
                     fixture.group->gameObject().addComponent<CanvasGroup>().alpha = 0.f;
                 },
                 "top"},
        PassCase{"InactiveTop",
                 [](PointerRoutingTest& fixture) { fixture.top->gameObject().setActive(false); }, "bottom"},
        PassCase{
            "TopNotARaycastTarget",
            [](PointerRoutingTest& fixture) { fixture.top->getComponent<Image>()->raycastTarget = false; },
            "bottom"},
        PassCase{"TopDrawnFirst",
                 [](PointerRoutingTest& fixture) { fixture.group->transform().setAsFirstSibling(); },
                 "bottom"}),
    [](const ::testing::TestParamInfo<PassCase>& tested) { return std::string(tested.param.name); });

TEST_F(PointerRoutingTest, AGraphicWithoutReceiverStillBlocksWhatIsBelow) {
    // Only the recorder is switched off; the image still takes the hit. "bottom" is a sibling
    // branch and not a parent of "top", so the event does not bubble to it.
    top->gameObject().getComponent<Recorder>()->setEnabled(false);
    tap(overlap);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(UiEvents::isPointerOverUi());
    pointer(nowhere, false);
    EXPECT_FALSE(UiEvents::isPointerOverUi());
}

TEST_F(PointerRoutingTest, ReleasingElsewhereIsNoClickAndMovingPressesDrag) {
    // Pressing without hovering first logs enter and down in one frame. The 4 pixel move logs
    // nothing, the 40 pixel one logs begindrag and the first drag together, and the release
    // outside gives exit, up and enddrag but no click.
    pointer(onlyTop, true);
    pointer(onlyTop + Vec2(4, 0), true);  // within the drag threshold
    pointer(onlyTop + Vec2(40, 0), true); // a drag
    pointer(onlyTop + Vec2(60, 0), true);
    pointer(nowhere, false);
    EXPECT_EQ(events, (std::vector<std::string>{"top:enter", "top:down", "top:begindrag", "top:drag",
                                                "top:drag", "top:exit", "top:up", "top:enddrag"}));
}

TEST_F(PointerRoutingTest, EventsBubbleToTheNearestParentWithAReceiver) {
    auto& icon =
        makeRect(top->transform(), "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // The icon is 25 pixels wide around x 320, so the tap lands near x 312, where "bottom" lies
    // underneath as well. The log still names only "top", the icon's parent.
    tap(Vec2(icon.screenRect().x + 5, icon.screenRect().y + 5));
    EXPECT_EQ(events, (std::vector<std::string>{"top:enter", "top:down", "top:up", "top:click"}));
}

class ButtonTest : public tftest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = makeCanvas();
        // 150 by 60 pixels on screen, around `centre`.
        rect = &makeRect(canvas.transform(), "button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                         {300, 120});
        button = &rect->gameObject().addComponent<Button>();
        button->onClick.subscribe([this] { ++clicks; });
    }
    void tap() {
        pointer(centre, true);
        pointer(centre, false);
    }
    const Vec2 centre{270, 480};
    RectTransform* rect = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhileInteractableAndShowsItsState) {
    Image* image = rect->getComponent<Image>();
    // Press and release are separate here, unlike in tap(), so that the tint can be read while the
    // button is held.
    pointer(centre, true);
    EXPECT_EQ(image->tint(), button->pressedColor);
    pointer(centre, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->tint(), button->normalColor);

    button->interactable = false;
    tap();
    // `clicks` is never reset, so an unchanged 1 means the tap was ignored.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->tint(), button->disabledColor);

    button->interactable = true;
    auto& group = rect->gameObject().addComponent<CanvasGroup>();
    // The button's own flag is true again, so the group alone holds back this click; the last tap
    // counts once both allow it.
    group.interactable = false;
    tap();
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    tap();
    EXPECT_EQ(clicks, 2);
}

} // namespace
