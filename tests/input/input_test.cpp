#include "platform/input/Input.h"

#include "tests/support/EngineTest.h"

using engine::GamepadButton;
using engine::Input;
using engine::Key;

namespace {

class InputTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::clear();
    }
    void TearDown() override {
        Input::clear();
        EngineTest::TearDown();
    }
};

struct Edges {
    bool down, held, up;
};
Edges fire(const char* name) {
    return {Input::getButtonDown(name), Input::getButton(name), Input::getButtonUp(name)};
}

TEST_F(InputTest, EverySourceOfAVirtualButtonGivesOnePressHoldRelease) {
    struct Case {
        const char* button;
        std::function<void(bool)> feed;
    };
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
        Input::clear();
        c.feed(true);
        EXPECT_FALSE(Input::getButton(c.button)) << "nothing is readable before the frame starts";
        Input::beginFrame();
        Edges e = fire(c.button);
        EXPECT_TRUE(e.down && e.held && !e.up);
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
        const char* other = std::string_view(c.button) == "Fire1" ? "Fire3" : "Fire1";
        EXPECT_FALSE(Input::getButton(other));
    }
}

TEST_F(InputTest, TapBetweenTwoFramesIsNotLost) {
    Input::feedPointerButton(0, true);
    Input::feedPointerButton(0, false);
    Input::feedKey(Key::J, true);
    Input::feedKey(Key::J, false);
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
    EXPECT_FALSE(Input::getButton("Fire1"));
}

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

TEST_F(InputTest, MoveAxisCombinesKeysAndStickWithinTheUnitCircle) {
    struct Case {
        std::vector<Key> keys;
        engine::Vec2 stick;
        engine::Vec2 expected;
    };
    const float d = std::sqrt(0.5f);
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
    Input::feedPointerPosition({30, 40});
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(10, 20));
    Input::beginFrame();
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(30, 40));
}

TEST_F(InputTest, UnknownNamesAndOutOfRangeIdsReadAsReleased) {
    EXPECT_FALSE(Input::getButton("Jump"));
    EXPECT_FALSE(Input::getButtonDown("Jump"));
    EXPECT_EQ(log.count("Input button 'Jump' is not set up"), 1) << "reported once, not every frame";
    Input::feedPointerButton(7, true);
    Input::feedKey(Key::Count, true);
    Input::beginFrame();
    EXPECT_FALSE(Input::getMouseButton(7));
    EXPECT_FALSE(Input::getMouseButton(-1));
    EXPECT_FALSE(Input::getKey(Key::Count));
}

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

TEST(PointerMappingTest, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
    struct Case {
        engine::Vec2 point, window, drawable, expected;
    };
    const Case cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 960}},     // top left of the window
        {{540, 960}, {540, 960}, {540, 960}, {540, 0}}, // bottom right
        {{100, 200}, {540, 960}, {540, 960}, {100, 760}},
        {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}}, // high DPI: two pixels a point
    };
    for (const Case& c : cases) {
        engine::Vec2 p = engine::windowToScreen(c.point, c.window, c.drawable);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
}

} // namespace
