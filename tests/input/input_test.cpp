/*
 * Checks that raw input fed between frames turns into one steady view per frame, and that window
 * points are mapped into the game's screen. Input is reached through static functions and keeps
 * its state between calls, so the fixture clears it around each test. The input tests share one
 * path: feed events, start a frame, then read, because fed events become readable at the frame
 * start. The PointerMapping tests run without the fixture and call free functions with tables of
 * window shapes, or drive a local BarPresses object.
 */
#include "platform/input/Input.h"

#include "tests/support/EngineTest.h"

using engine::GamepadButton;
using engine::Input;
using engine::Key;

namespace {

// Input outlives a single test, so a key left held by one would show up as held in the next;
// clearing on both sides keeps the tests independent of their order.
class InputTest : public tftest::EngineTest {
  protected:
    // The base goes first here and last in TearDown, so Input is cleared while the engine fixture
    // is set up.
    void SetUp() override {
        EngineTest::SetUp();
        Input::clear();
    }
    void TearDown() override {
        Input::clear();
        EngineTest::TearDown();
    }
};

// The three readings of one button within one frame. On the press frame both down and held are
// true; on the release frame only up is.
struct Edges {
    bool down, held, up;
};
// Reads without starting a frame, so the caller decides which frame is sampled.
Edges fire(const char* name) {
    return {Input::getButtonDown(name), Input::getButton(name), Input::getButtonUp(name)};
}

TEST_F(InputTest, EverySourceOfAVirtualButtonGivesOnePressHoldRelease) {
    struct Case {
        const char* button;
        std::function<void(bool)> feed;
    };
    // Each virtual button has two keys, one gamepad button and one on-screen button. Every row
    // feeds a single source, so a source that is not wired up fails on its own row.
    const std::vector<Case> cases = {
        {"Fire1", [](bool d) { Input::feedKey(Key::J, d); }},
        {"Fire1", [](bool d) { Input::feedKey(Key::Space, d); }},
        {"Fire1", [](bool d) { Input::feedGamepadButton(GamepadButton::A, d); }},
        {"Fire1", [](bool d) { Input::setScreenButton("Fire1", d); }},
        {"Fire3", [](bool d) { Input::feedKey(Key::LeftShift, d); }},
        {"Fire3", [](bool d) { Input::feedKey(Key::RightShift, d); }},
        {"Fire3", [](bool d) { Input::feedGamepadButton(GamepadButton::RightShoulder, d); }},
        {"Fire3", [](bool d) { Input::setScreenButton("Fire3", d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Rows share a button, so anything left over from the previous row would hide the press
        // edge of this one.
        Input::clear();
        c.feed(true);
        EXPECT_FALSE(Input::getButton(c.button)) << "nothing is readable before the frame starts";
        Input::beginFrame();
        Edges e = fire(c.button);
        EXPECT_TRUE(e.down && e.held && !e.up);
        // Nothing was fed since the last frame: the press edge must end by itself while the hold
        // goes on.
        Input::beginFrame();
        e = fire(c.button);
        EXPECT_TRUE(!e.down && e.held && !e.up);
        c.feed(false);
        Input::beginFrame();
        e = fire(c.button);
        EXPECT_TRUE(!e.down && !e.held && e.up);
        Input::beginFrame();
        e = fire(c.button);
        EXPECT_TRUE(!e.down && !e.held && !e.up);
        // The sources of one button must not leave the other one held.
        const char* other = std::string_view(c.button) == "Fire1" ? "Fire3" : "Fire1";
        EXPECT_FALSE(Input::getButton(other));
    }
}

// Press and release both arrive before the frame starts. The press is shown in the first frame and
// the release is put off to the second, so code that polls once a frame sees both edges.
TEST_F(InputTest, TapBetweenTwoFramesIsNotLost) {
    Input::feedPointerButton(0, true);
    Input::feedPointerButton(0, false);
    Input::feedKey(Key::J, true);
    Input::feedKey(Key::J, false);
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    // No event is fed here, so the release read below must have been kept from before the first
    // frame.
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
    EXPECT_FALSE(Input::getButton("Fire1"));
}

// The button is held while at least one source holds it. J presses, the screen button joins
// without a new press edge, J lets go without a release edge, and only the last source to let go
// gives the release.
TEST_F(InputTest, TwoSourcesHoldTheButtonUntilBothLetGo) {
    Input::feedKey(Key::J, true);
    Input::beginFrame();
    Input::setScreenButton("Fire1", true);
    Input::beginFrame();
    EXPECT_FALSE(Input::getButtonDown("Fire1")) << "a second source does not press again";
    Input::feedKey(Key::J, false);
    Input::beginFrame();
    EXPECT_TRUE(Input::getButton("Fire1"));
    EXPECT_FALSE(Input::getButtonUp("Fire1"));
    Input::setScreenButton("Fire1", false);
    Input::beginFrame();
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
}

// Keys and stick are added, and a sum longer than 1 is shortened to length 1 with its direction
// kept.
TEST_F(InputTest, MoveAxisCombinesKeysAndStickWithinTheUnitCircle) {
    struct Case {
        std::vector<Key> keys;
        engine::Vec2 stick;
        engine::Vec2 expected;
    };
    // D and S together give (1, -1), whose length is about 1.414; scaled to length 1 each part is
    // about 0.707.
    const float d = std::sqrt(0.5f);
    // Opposite keys cancel out. A stick of (0.3, -0.4) has length 0.5 and passes unchanged, while
    // key plus full stick would make 2 and is cut to 1. A NaN in one part discards the whole
    // stick, so the valid 0.5 beside it is lost too.
    const std::vector<Case> cases = {
        {{}, {0, 0}, {0, 0}},
        {{Key::W}, {0, 0}, {0, 1}},
        {{Key::Left}, {0, 0}, {-1, 0}},
        {{Key::D, Key::S}, {0, 0}, {d, -d}},
        {{Key::A, Key::D}, {0, 0}, {0, 0}},
        {{}, {0.3f, -0.4f}, {0.3f, -0.4f}},
        {{}, {5.f, 0.f}, {1.f, 0.f}},
        {{Key::Right}, {1.f, 0.f}, {1.f, 0.f}},
        {{}, {NAN, 0.5f}, {0, 0}},
    };
    for (const Case& c : cases) {
        Input::clear();
        for (Key k : c.keys)
            Input::feedKey(k, true);
        Input::feedGamepadStick(c.stick);
        Input::beginFrame();
        engine::Vec2 v = Input::moveAxis();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.keys.size() << " keys, stick " << c.stick.x;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.keys.size() << " keys, stick " << c.stick.x;
    }
}

TEST_F(InputTest, PointerPositionIsFrozenPerFrame) {
    Input::feedPointerPosition({10, 20});
    Input::beginFrame();
    // Arrives after the frame began, so it must wait for the next one; all readers within a frame
    // see the same position.
    Input::feedPointerPosition({30, 40});
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(10, 20));
    Input::beginFrame();
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(30, 40));
}

TEST_F(InputTest, UnknownNamesAndOutOfRangeIdsReadAsReleased) {
    EXPECT_FALSE(Input::getButton("Jump"));
    EXPECT_FALSE(Input::getButtonDown("Jump"));
    EXPECT_EQ(log.count("Input button 'Jump' is not set up"), 1) << "reported once, not every frame";
    // Feeding an id outside the range must be ignored, not stored. The negative id is only read.
    Input::feedPointerButton(7, true);
    Input::feedKey(Key::Count, true);
    Input::beginFrame();
    EXPECT_FALSE(Input::getMouseButton(7));
    EXPECT_FALSE(Input::getMouseButton(-1));
    EXPECT_FALSE(Input::getKey(Key::Count));
}

// If both installs took effect, beginFrame would run twice per frame and the second run would
// already have ended the press edge before the test reads it.
TEST_F(InputTest, FrameHookReadsInputAtTheStartOfEachFrame) {
    Input::installFrameHook();
    Input::installFrameHook();
    Input::feedKey(Key::Space, true);
    frames(1);
    EXPECT_TRUE(Input::getButtonDown("Fire1")) << "one beginFrame per frame, even when installed twice";
    frames(1);
    EXPECT_TRUE(Input::getButton("Fire1"));
    EXPECT_FALSE(Input::getButtonDown("Fire1"));
}

} // namespace

#include "platform/app/PointerMapping.h"

namespace {

TEST(PointerMappingTest, WindowPointsBecomeDrawablePixelsFromTheBottomLeft) {
    struct Case {
        engine::Vec2 point, window, drawable, expected;
    };
    // Points are scaled by drawable over window size, then y is flipped. In the last row the scale
    // is 2, so (100, 200) becomes (200, 1920 - 400) = (200, 1520).
    const Case cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 960}},     // top left of the window
        {{540, 960}, {540, 960}, {540, 960}, {540, 0}}, // bottom right
        {{100, 200}, {540, 960}, {540, 960}, {100, 760}},
        {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}}, // high DPI: two pixels a point
    };
    for (const Case& c : cases) {
        engine::Vec2 p = engine::windowToDrawable(c.point, c.window, c.drawable);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
}

// A 9:16 game in windows of other shapes: the viewport is the largest centred 9:16 rectangle;
// its centre and corners are the screen's, and a point on a bar is off the screen.
TEST(PointerMappingTest, ALetterboxedWindowMapsIntoTheGamesScreen) {
    struct Case {
        const char* what;
        engine::Vec2 drawable;
        engine::ScreenRect viewport;
    };
    // The fitted side is rounded and the offset is cut down to a whole pixel. For the square, 1000
    // * 9 / 16 = 562.5 becomes 563, and (1000 - 563) / 2 = 218.5 becomes 218.
    const Case cases[] = {
        {"as opened", {540, 960}, {0, 0, 540, 960}},
        {"16:9 fullscreen", {1920, 1080}, {656, 0, 608, 1080}},
        {"square", {1000, 1000}, {218, 0, 563, 1000}},
        {"a tall phone", {1080, 2340}, {0, 210, 1080, 1920}},
        {"one pixel too wide", {541, 960}, {0, 0, 540, 960}},
        {"a thin strip", {1920, 200}, {903, 0, 113, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::ScreenRect v = engine::letterbox(int(c.drawable.x), int(c.drawable.y), 9, 16);
        EXPECT_FLOAT_EQ(v.x, c.viewport.x);
        EXPECT_FLOAT_EQ(v.y, c.viewport.y);
        EXPECT_FLOAT_EQ(v.width, c.viewport.width);
        EXPECT_FLOAT_EQ(v.height, c.viewport.height);
        // The screen is given the viewport's own size, so one screen unit is one pixel and the
        // results compare directly.
        const engine::Vec2 size{v.width, v.height};
        // Window points, y down, in a window as large as its drawable.
        auto map = [&](engine::Vec2 windowPoint) {
            return engine::windowToScreen(windowPoint, c.drawable, c.drawable, v, size);
        };
        const engine::Vec2 centre = map(c.drawable * 0.5f);
        // The cut offset can shift the centre by half a pixel: in the square, 500 - 218 = 282
        // against 281.5.
        EXPECT_NEAR(centre.x, size.x * 0.5f, 0.5f);
        EXPECT_NEAR(centre.y, size.y * 0.5f, 0.5f);
        // The viewport's top left corner is the screen's (0, height); its bottom right (width, 0).
        const engine::Vec2 topLeft = map({v.x, c.drawable.y - v.y - v.height});
        EXPECT_FLOAT_EQ(topLeft.x, 0);
        EXPECT_FLOAT_EQ(topLeft.y, size.y);
        const engine::Vec2 bottomRight = map({v.x + v.width, c.drawable.y - v.y});
        EXPECT_FLOAT_EQ(bottomRight.x, size.x);
        EXPECT_FLOAT_EQ(bottomRight.y, 0);
        // One pixel in from the bottom left corner, which must count as on the screen.
        EXPECT_TRUE(engine::onScreen(map({v.x + 1, c.drawable.y - v.y - 1}), size));
        // The middle of a bar, where there is one.
        if (v.x > 1) {
            EXPECT_FALSE(engine::onScreen(map({v.x * 0.5f, c.drawable.y * 0.5f}), size)) << "left bar";
            EXPECT_FALSE(engine::onScreen(map({c.drawable.x - v.x * 0.5f, c.drawable.y * 0.5f}), size))
                << "right bar";
        }
        // Bars of a pixel or less are skipped. The tall phone has bars of 210, so the points tried
        // lie 105 pixels from the top and bottom edges.
        if (v.y > 1) {
            EXPECT_FALSE(engine::onScreen(map({c.drawable.x * 0.5f, v.y * 0.5f}), size)) << "top bar";
            EXPECT_FALSE(engine::onScreen(map({c.drawable.x * 0.5f, c.drawable.y - v.y * 0.5f}), size))
                << "bottom bar";
        }
    }
}

// A tap on a bar hits nothing: neither its press nor its release reaches the game. A press on the
// screen stays the game's when dragged onto a bar, so the release is not lost.
TEST(PointerMappingTest, PressesThatBeginOnABarAreNotTheGames) {
    const engine::Vec2 screen{540, 960};
    // Ownership is decided at the press and kept per id; release takes no position, so where the
    // pointer ends up cannot change the answer. The refused press of id 0 must not affect its next
    // one.
    engine::BarPresses bars;
    EXPECT_FALSE(bars.press(0, {-40, 500}, screen)) << "a press on the left bar";
    EXPECT_FALSE(bars.owned(0));
    EXPECT_FALSE(bars.release(0));
    EXPECT_TRUE(bars.press(0, {270, 480}, screen)) << "the next press, on the screen";
    EXPECT_TRUE(bars.owned(0));
    EXPECT_TRUE(bars.release(0)) << "let go over a bar after a drag";
    // Each button or finger on its own: one on a bar, another on the screen.
    EXPECT_FALSE(bars.press(1, {270, 980}, screen)) << "above the screen";
    EXPECT_TRUE(bars.press(2, {0, 0}, screen)) << "the screen's own corner";
    EXPECT_FALSE(bars.owned(1));
    EXPECT_TRUE(bars.owned(2));
}

} // namespace
