#include "tests/ui/UiTest.h"

#include <cmath>

using namespace engine;

namespace {

struct ScaleCase {
    Vec2 screen;
    float expected;
};

// The reference (1080x1920, turned to the screen's orientation) fits the screen: the canvas is
// as large as it on one side and larger on the other.
TEST(CanvasScale, FitsTheReferenceTurnedToTheScreensOrientation) {
    const ScaleCase cases[] = {
        {{1080, 1920}, 1.f},
        {{540, 960}, 0.5f},
        {{1170, 2532}, 1170.f / 1080.f}, // a tall phone: the width decides, the canvas is taller
        {{2532, 1170}, 1170.f / 1080.f}, // the same phone turned: the height decides
        {{1536, 2048}, 2048.f / 1920.f}, // a 3:4 tablet: the height decides, the canvas is wider
        {{2048, 1536}, 2048.f / 1920.f},
        {{1920, 1080}, 1.f},
        {{1280, 800}, 1280.f / 1920.f},
        {{1000, 1000}, 1000.f / 1920.f},
    };
    for (const auto& c : cases) {
        const float s = Canvas::scaleFactorFor(c.screen, {1080, 1920});
        EXPECT_NEAR(s, c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
        const Vec2 units = c.screen / s;
        EXPECT_GE(std::min(units.x, units.y), 1080.f - 1e-2f) << c.screen.x << "x" << c.screen.y;
        EXPECT_GE(std::max(units.x, units.y), 1920.f - 1e-2f) << c.screen.x << "x" << c.screen.y;
    }
}

class LayoutTest : public tftest::UiTest {};

void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(LayoutTest, AnchorsPivotsAndSizesMapToScreenPixels) {
    Canvas& canvas = makeCanvas(); // 540×960 screen: 0.5 pixels per canvas unit
    Transform& root = canvas.transform();
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        float x, y, w, h;
    } cases[] = {
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100}, 50, 25, 100, 50},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, 220, 430, 100, 100},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, 535 - 50, 955 - 20, 50, 20},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, 10, 10, 520, 940},
        {"bottom band", {0, 0}, {1, 0.25f}, {0.5f, 0}, {0, 20}, {0, 0}, 0, 10, 540, 240},
    };
    // For "top-right" the anchor is (540, 960); -10 units are -5 pixels, so the pivot sits at
    // (535, 955) and the 50×20 rectangle reaches from there down to (485, 935). With stretched
    // anchors the size is added to the anchor span: 1080 - 40 = 1040 units, 520 pixels.
    for (const auto& c : cases) {
        RectTransform& r = makeRect(root, c.name, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        SCOPED_TRACE(c.name);
        expectRect(r.screenRect(), c.x, c.y, c.w, c.h);
        EXPECT_EQ(r.anchoredPosition(), c.pos);
    }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsRectangleRotationAndScale) {
    Canvas& canvas = makeCanvas();
    RectTransform& panel =
        makeRect(canvas.transform(), "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // The lower half of the panel, inset by 10 units at the left.
    RectTransform& half = makeRect(panel.transform(), "half", {0, 0}, {1, 0.5f}, {0, 0}, {10, 0}, {-10, 0});
    expectRect(half.screenRect(), 270 - 100 + 5, 480 - 50, 195, 50);

    panel.transform().setLocalScale(Vec3(2, 2, 1));
    // The panel grows about its centre pivot, so its left edge moves to x = 70, and the child's
    // inset doubles with it to 10 pixels.
    expectRect(half.screenRect(), 270 - 200 + 10, 480 - 100, 390, 100);

    panel.transform().setLocalScale(Vec3(1));
    panel.setRotation(90.f); // counter-clockwise: the lower half turns to the right side
    // The inset at the panel's left end has turned to the bottom, so the 5 pixels are now added to
    // y.
    expectRect(half.screenRect(), 270, 480 - 100 + 5, 50, 195);
}

TEST_F(LayoutTest, AnchoredPositionSurvivesAScreenResize) {
    Screen::setSize(1080, 1920);
    Canvas& canvas = makeCanvas();
    RectTransform& bar =
        makeRect(canvas.transform(), "bar", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {200, 50});
    EXPECT_NEAR(bar.screenRect().y + bar.screenRect().height, 1920 - 100, 1e-3f);

    Screen::setSize(540, 960);
    // No frame runs after the resize, so the rectangle has to follow the new size without one; 100
    // units are now 50 pixels.
    EXPECT_NEAR(bar.screenRect().y + bar.screenRect().height, 960 - 50, 1e-3f);
    EXPECT_EQ(bar.anchoredPosition(), Vec2(0, -100));
    // Moving the local position directly moves the anchored position with it.
    bar.transform().setLocalPosition(bar.transform().localPosition() + Vec3(30, 0, 0));
    EXPECT_EQ(bar.anchoredPosition(), Vec2(30, -100));
}

// The canvas passes over hidden objects; a rectangle under one is laid out when it is asked for
// its place, and by the frame's layout once it is shown again: it lands where its twin under a
// panel that stayed shown does, through screen changes that move every rectangle.
TEST_F(LayoutTest, HiddenRectanglesAreLaidOutWhenAskedOrShown) {
    Screen::setSize(1080, 1920);
    Canvas& canvas = makeCanvas();
    auto barIn = [&](const char* name) -> RectTransform& {
        RectTransform& panel =
            makeRect(canvas.transform(), name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        return makeRect(panel.transform(), "bar", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {200, 50});
    };
    RectTransform& shown = barIn("shown");
    RectTransform& hidden = barIn("hidden");
    GameObject& hiddenPanel = hidden.transform().parent()->gameObject();
    Canvas::layoutAll();
    hiddenPanel.setActive(false);

    Screen::setSize(1080, 960); // wider: the canvas grows in units, the bars move
    Canvas::layoutAll();
    expectRect(hidden.screenRect(), shown.screenRect().x, shown.screenRect().y, shown.screenRect().width,
               shown.screenRect().height);
    EXPECT_EQ(hidden.anchoredPosition(), Vec2(0, -100));

    Screen::setSize(540, 1920); // narrower, while it is hidden and nobody asks
    Canvas::layoutAll();
    hiddenPanel.setActive(true);
    Canvas::layoutAll();
    EXPECT_NEAR(hidden.transform().position().x, shown.transform().position().x, 1e-3f);
    EXPECT_NEAR(hidden.transform().position().y, shown.transform().position().y, 1e-3f);
    EXPECT_EQ(hidden.anchoredPosition(), Vec2(0, -100));
}

TEST_F(LayoutTest, SafeAreaGivesAnchorsInsideTheScreen) {
    auto [fullMin, fullMax] = Canvas::safeAreaAnchors();
    EXPECT_EQ(fullMin, Vec2(0));
    EXPECT_EQ(fullMax, Vec2(1));
    Screen::setSafeArea({0, 48, 540, 864}); // notch at the top, bar at the bottom
    auto [min, max] = Canvas::safeAreaAnchors();
    // 48 / 960 = 0.05 and (48 + 864) / 960 = 0.95.
    EXPECT_NEAR(min.y, 0.05f, 1e-6f);
    EXPECT_NEAR(max.y, 0.95f, 1e-6f);
    EXPECT_EQ(min.x, 0.f);
    EXPECT_EQ(max.x, 1.f);
}

} // namespace
