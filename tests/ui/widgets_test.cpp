#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScreenButton.h"
#include "platform/ui/Slider.h"
#include "tests/ui/UiTest.h"

#include <cmath>

using namespace engine;

namespace {

// Area of a simple polygon (a fill fan is star-shaped around its centre).
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) * 0.5f;
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    std::vector<Vec2> points; // in the square [-1, 1]²
};

TEST(FillGeometry, FansAndBarsCoverTheFilledPart) {
    const Vec2 lo(-1), hi(1);
    const FillCase cases[] = {
        {"radial top cw 1/8",
         FillMethod::Radial360,
         fill_origin::RadialTop,
         0.125f,
         true,
         {{0, 0}, {0, 1}, {1, 1}}},
        {"radial top cw 1/4",
         FillMethod::Radial360,
         fill_origin::RadialTop,
         0.25f,
         true,
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"radial top ccw 1/4",
         FillMethod::Radial360,
         fill_origin::RadialTop,
         0.25f,
         false,
         {{0, 0}, {0, 1}, {-1, 1}, {-1, 0}}},
        {"radial bottom cw 1/2",
         FillMethod::Radial360,
         fill_origin::RadialBottom,
         0.5f,
         true,
         {{0, 0}, {0, -1}, {-1, -1}, {-1, 1}, {0, 1}}},
        {"radial right ccw 3/8",
         FillMethod::Radial360,
         fill_origin::RadialRight,
         0.375f,
         false,
         {{0, 0}, {1, 0}, {1, 1}, {-1, 1}}},
        {"radial left cw 1/16",
         FillMethod::Radial360,
         fill_origin::RadialLeft,
         0.0625f,
         true,
         {{0, 0}, {-1, 0}, {-1, std::tan(22.5f * math::kDeg2Rad)}}},
        {"horizontal from the right",
         FillMethod::Horizontal,
         fill_origin::Right,
         0.25f,
         true,
         {{0.5f, -1}, {0.5f, 1}, {1, 1}, {1, -1}}},
        {"vertical from the bottom",
         FillMethod::Vertical,
         fill_origin::Bottom,
         0.5f,
         true,
         {{-1, -1}, {-1, 0}, {1, 0}, {1, -1}}},
        {"empty", FillMethod::Radial360, fill_origin::RadialTop, 0.f, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec2> got = fillPolygon(lo, hi, c.method, c.origin, c.amount, c.clockwise);
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.points[i].x, 1e-5f) << "point " << i;
            EXPECT_NEAR(got[i].y, c.points[i].y, 1e-5f) << "point " << i;
        }
    }
    EXPECT_NEAR(area(fillPolygon(lo, hi, FillMethod::Radial360, fill_origin::RadialTop, 1.f, true)), 4.f,
                1e-5f);
    // Fills scale with the rectangle: a quarter of a 200×100 rectangle.
    EXPECT_NEAR(
        area(fillPolygon({0, 0}, {200, 100}, FillMethod::Radial360, fill_origin::RadialTop, 0.25f, true)),
        5000.f, 1e-2f);
}

TEST(FillGeometry, FillAmountIsClamped) {
    Image image;
    image.setFillAmount(1.5f);
    EXPECT_EQ(image.fillAmount(), 1.f);
    image.setFillAmount(-2.f);
    EXPECT_EQ(image.fillAmount(), 0.f);
    image.setFillAmount(std::nanf(""));
    EXPECT_EQ(image.fillAmount(), 0.f);
}

class WidgetTest : public tftest::UiTest {
  protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        canvas = &makeCanvas();
    }
};

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFill) {
    RectTransform& bar =
        makeRect(canvas->transform(), "bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60});
    auto& slider = bar.gameObject().addComponent<Slider>();
    RectTransform& fill = makeRect(bar.transform(), "fill", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    slider.fillRect = &fill;
    slider.setRange(0, 100);
    std::vector<float> changes;
    slider.onValueChanged.subscribe([&](float v) { changes.push_back(v); });

    // The bar spans x 70..470 on screen; 3/4 of the way is x = 370.
    pointer({370, 480}, true);
    EXPECT_NEAR(slider.value(), 75.f, 1e-3f);
    EXPECT_NEAR(fill.screenRect().width, 300.f, 1e-3f);
    pointer({1000, 480}, true); // dragged past the end
    EXPECT_EQ(slider.value(), 100.f);
    pointer({1000, 480}, false);

    slider.setWholeNumbers(true);
    slider.setValue(41.6f);
    EXPECT_EQ(slider.value(), 42.f);
    slider.setValue(42.f); // unchanged: no event
    EXPECT_EQ(changes, (std::vector<float>{75.f, 100.f, 42.f}));

    slider.setInteractable(false);
    pointer({70, 480}, true);
    EXPECT_EQ(slider.value(), 42.f);
}

TEST_F(WidgetTest, JoystickHandleIsTheStick) {
    // Base of 360 units (180 px) centred at (200, 200) canvas units = (100, 100) px.
    Joystick& stick = Joystick::create(canvas->transform(), {200, 200});
    frames(1);
    EXPECT_EQ(stick.direction(), Vec2(0));

    pointer({100 + 45, 100}, true); // half the radius to the right
    EXPECT_NEAR(stick.direction().x, 0.5f, 1e-4f);
    EXPECT_NEAR(stick.direction().y, 0.f, 1e-4f);
    EXPECT_EQ(Vec2(stick.handle()->localPosition()), stick.direction());

    pointer({100, 100 + 400}, true); // dragged far above: clamped to the rim
    EXPECT_NEAR(stick.direction().x, 0.f, 1e-4f);
    EXPECT_NEAR(stick.direction().y, 1.f, 1e-4f);

    pointer({100, 500}, false);
    EXPECT_EQ(stick.direction(), Vec2(0));

    // The keyboard moves the same handle while no finger holds it.
    Input::feedKey(Key::D, true);
    frames(1);
    EXPECT_NEAR(stick.direction().x, 1.f, 1e-4f);
    Input::feedKey(Key::D, false);
    frames(1);
    EXPECT_EQ(stick.direction(), Vec2(0));
}

TEST_F(WidgetTest, ScreenButtonsHoldTheirVirtualButton) {
    ScreenButton& punch = ScreenButton::create(canvas->transform(), "Fire1", "PUNCH", {-200, 200});
    ScreenButton& run = ScreenButton::create(canvas->transform(), "Fire3", "RUN", {-500, 200});
    ScreenRect r = punch.getComponent<RectTransform>()->screenRect();
    Vec2 centre(r.x + r.width / 2, r.y + r.height / 2);

    pointer(centre, true);
    EXPECT_TRUE(punch.isHeld());
    frames(1); // the input reads the button at the start of the next frame
    EXPECT_TRUE(Input::getButton("Fire1"));
    EXPECT_FALSE(Input::getButton("Fire3"));

    pointer(centre, false);
    frames(1);
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
    EXPECT_FALSE(run.isHeld());

    // Switching a held button off releases it.
    pointer(centre, true);
    punch.gameObject().setActive(false);
    EXPECT_FALSE(punch.isHeld());
    frames(2); // the input shows even a one-frame press for one frame
    EXPECT_FALSE(Input::getButton("Fire1"));
}

TEST_F(WidgetTest, MissingSpriteWarnsOnceAndShowsThePlaceholder) {
    RectTransform& r =
        makeRect(canvas->transform(), "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image* image = r.getComponent<Image>();
    image->setSpriteFile("/nonexistent/coin.png");
    ASSERT_TRUE(image->sprite);
    EXPECT_TRUE(image->sprite->isPlaceholder());
    EXPECT_EQ(
        log.count("Sprite not found or unreadable: /nonexistent/coin.png (cannot be read (No such file or "
                  "directory))"),
        1);
}

} // namespace

// Two fingers at once: one holds the joystick while the other presses PUNCH, each routed on its
// own; lifting one leaves the other where it is.
TEST_F(WidgetTest, TwoFingersHoldTheJoystickAndAButtonAtOnce) {
    Joystick& stick = Joystick::create(canvas->transform(), {200, 200});
    ScreenButton& punch = ScreenButton::create(canvas->transform(), "Fire1", "PUNCH", {-200, 200});
    ScreenRect r = punch.getComponent<RectTransform>()->screenRect();
    const Vec2 button(r.x + r.width / 2, r.y + r.height / 2);

    Input::feedTouch(7, {100, 100}, true);
    frames(1);
    Input::feedTouch(7, {100 + 45, 100}, true); // the stick finger moves right
    Input::feedTouch(9, button, true);          // a second finger on PUNCH
    frames(2);
    EXPECT_NEAR(stick.direction().x, 0.5f, 1e-4f);
    EXPECT_TRUE(punch.isHeld());
    EXPECT_TRUE(Input::getButton("Fire1"));
    // The first finger is the primary pointer.
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(100 + 45, 100));
    ASSERT_EQ(Input::pointers().size(), 2u);

    Input::feedTouch(9, button, false); // PUNCH let go, the stick still held
    frames(2);
    EXPECT_FALSE(punch.isHeld());
    EXPECT_FALSE(Input::getButton("Fire1"));
    EXPECT_NEAR(stick.direction().x, 0.5f, 1e-4f);
    EXPECT_EQ(Input::pointers().size(), 1u);

    Input::feedTouch(7, {100 + 45, 100}, false);
    frames(2);
    EXPECT_EQ(stick.direction(), Vec2(0));
    EXPECT_FALSE(Input::getMouseButton(0));
    // With no finger down the mouse is the one pointer again.
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].id, 0);
}
