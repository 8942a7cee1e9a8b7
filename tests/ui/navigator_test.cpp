// Keyboard and gamepad navigation of the UI on a small canvas: which button each direction
// reaches, the buttons it never lands on, the press and cancel keys, and a modal window hiding
// the screen under it.
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiNavigator.h"
#include "tests/ui/UiTest.h"

#include <map>
#include <string>

using namespace engine;

namespace {

// One screen of buttons around a middle one (canvas units, the canvas at half scale):
//
//                 top
//                         corner
//   left   mid  right  farRight
//                 bottom
class NavigatorTest : public tftest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        UiNavigator::reset();
        Canvas& canvas = makeCanvas();
        screen = &makeRect(canvas.transform(), "Screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, false)
                      .gameObject();
        scope = &screen->addComponent<FocusScope>();
        const std::pair<const char*, Vec2> places[] = {
            {"mid", {0, 0}},        {"top", {0, 500}},     {"left", {-300, 0}},   {"right", {220, 0}},
            {"farRight", {420, 0}}, {"bottom", {0, -500}}, {"corner", {260, 260}}};
        for (auto [name, at] : places) {
            RectTransform& r =
                makeRect(screen->transform(), name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {160, 120});
            Button& b = r.gameObject().addComponent<Button>();
            b.onClick.subscribe([this, n = std::string(name)] { ++clicks[n]; });
            buttons[name] = &b;
        }
        scope->defaults = {buttons["mid"]};
        frames(1);
    }
    void TearDown() override {
        UiNavigator::reset();
        UiTest::TearDown();
    }
    void key(Key k) {
        Input::feedKey(k, true);
        frames(1);
        Input::feedKey(k, false);
        frames(1);
    }
    void pad(GamepadButton b) {
        Input::feedGamepadButton(b, true);
        frames(1);
        Input::feedGamepadButton(b, false);
        frames(1);
    }
    std::string focused() const {
        return UiFocus::focused() ? UiFocus::focused()->gameObject().name() : "none";
    }
    // Where `direction` goes from `from` among the screen's buttons as they stand.
    std::string step(const char* from, UiNavigator::Direction direction) {
        const auto among = UiNavigator::candidates(*scope);
        const ScreenRect r = buttons[from]->getComponent<RectTransform>()->screenRect();
        const Button* next = UiNavigator::nearest(r, direction, among);
        return next ? next->gameObject().name() : "none";
    }

    GameObject* screen = nullptr;
    FocusScope* scope = nullptr;
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
};

using D = UiNavigator::Direction;

TEST_F(NavigatorTest, EachDirectionReachesTheNearestButtonThatWayStraightAheadFirst) {
    struct Case {
        const char* from;
        D direction;
        const char* to;
    } const cases[] = {
        {"mid", D::Up, "top"}, // "corner" is nearer but off to the side
        {"mid", D::Down, "bottom"},      {"mid", D::Left, "left"},
        {"mid", D::Right, "right"},                                  // the nearer of two straight ahead
        {"right", D::Right, "farRight"}, {"right", D::Up, "corner"}, // straight above "right"
        {"left", D::Left, "none"}, // the edge of the screen: nothing that way
        {"top", D::Up, "none"},          {"bottom", D::Up, "mid"},
        {"corner", D::Down, "right"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step(c.from, c.direction), c.to) << c.from << " going " << static_cast<int>(c.direction);
}

TEST_F(NavigatorTest, ArrowsWasdDpadAndStickMoveTheFocusFromTheDefault) {
    EXPECT_EQ(focused(), "mid") << "the screen's default when it comes on top";
    key(Key::Right);
    EXPECT_EQ(focused(), "right");
    key(Key::D);
    EXPECT_EQ(focused(), "farRight");
    key(Key::A);
    key(Key::Left);
    EXPECT_EQ(focused(), "mid");
    key(Key::W);
    EXPECT_EQ(focused(), "top");
    pad(GamepadButton::DpadDown);
    EXPECT_EQ(focused(), "mid");
    key(Key::Down);
    EXPECT_EQ(focused(), "bottom");
    key(Key::S); // nothing below: the focus stays
    EXPECT_EQ(focused(), "bottom");
    // The stick steps once per push, however long it is held.
    Input::feedGamepadStick({0, 0.9f});
    frames(5);
    EXPECT_EQ(focused(), "mid");
    Input::feedGamepadStick({0, 0});
    frames(1);
    Input::feedGamepadStick({-0.8f, 0.1f});
    frames(1);
    EXPECT_EQ(focused(), "left");
    EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

TEST_F(NavigatorTest, HiddenDisabledAndFadedButtonsAreNeverFocused) {
    buttons["right"]->gameObject().setActive(false);
    buttons["top"]->interactable = false;
    buttons["bottom"]->gameObject().addComponent<CanvasGroup>().alpha = 0;
    frames(1);
    EXPECT_EQ(step("mid", D::Right), "farRight");
    EXPECT_EQ(step("mid", D::Up), "corner");
    EXPECT_EQ(step("mid", D::Down), "none");
    // The focused button going away hands the focus to the nearest button left.
    key(Key::Right);
    ASSERT_EQ(focused(), "farRight");
    buttons["farRight"]->interactable = false;
    frames(1);
    EXPECT_EQ(focused(), "corner");
    buttons["corner"]->gameObject().setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "mid");
    buttons["mid"]->gameObject().setActive(false);
    frames(1);
    EXPECT_EQ(focused(), "left");
}

TEST_F(NavigatorTest, SpaceEnterAndAPressTheFocusedButtonEscapeAndBTheCancelButton) {
    key(Key::Space);
    EXPECT_EQ(clicks["mid"], 1);
    key(Key::Right);
    key(Key::Enter);
    EXPECT_EQ(clicks["right"], 1);
    pad(GamepadButton::A);
    EXPECT_EQ(clicks["right"], 2);
    key(Key::Escape); // no cancel button marked: nothing
    EXPECT_EQ(clicks.size(), 2u);
    scope->cancels = {buttons["bottom"]};
    key(Key::Escape);
    pad(GamepadButton::B);
    EXPECT_EQ(clicks["bottom"], 2);
    EXPECT_EQ(focused(), "right") << "the cancel does not move the focus";
    // A disabled button is not pressed through the keys either.
    buttons["bottom"]->interactable = false;
    key(Key::Escape);
    EXPECT_EQ(clicks["bottom"], 2);
}

TEST_F(NavigatorTest, TheFocusFrameShowsForKeysAndTheGamepadAndHidesOnATap) {
    EXPECT_FALSE(UiFocus::frameShown()) << "a player who has not touched a key sees no frame";
    key(Key::Right);
    EXPECT_TRUE(UiFocus::frameShown());
    EXPECT_EQ(focused(), "right") << "the first key also moves the focus";
    const ScreenRect r = buttons["top"]->getComponent<RectTransform>()->screenRect();
    pointer({r.x + r.width / 2, r.y + r.height / 2}, true);
    pointer({r.x + r.width / 2, r.y + r.height / 2}, false);
    EXPECT_EQ(clicks["top"], 1);
    EXPECT_FALSE(UiFocus::frameShown());
    EXPECT_EQ(focused(), "right") << "the focus is kept for the keys";
    key(Key::Enter);
    EXPECT_EQ(clicks["right"], 1);
    EXPECT_TRUE(UiFocus::frameShown());
    pointer({10, 10}, true); // a tap on nothing hides it too
    pointer({10, 10}, false);
    EXPECT_FALSE(UiFocus::frameShown());
    Input::feedGamepadStick({0.2f, 0}); // a stick at rest shows nothing
    frames(1);
    EXPECT_FALSE(UiFocus::frameShown());
    Input::feedGamepadStick({0, 0});
    pad(GamepadButton::B);
    EXPECT_TRUE(UiFocus::frameShown());
}

TEST_F(NavigatorTest, AModalWindowHidesTheButtonsUnderItUntilItCloses) {
    key(Key::Right);
    ASSERT_EQ(focused(), "right");
    Transform& root = screen->transform().parent()->gameObject().transform();
    RectTransform& modal = makeRect(root, "Modal", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& ok =
        makeRect(modal.transform(), "ok", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {300, 120});
    Button& okButton = ok.gameObject().addComponent<Button>();
    okButton.onClick.subscribe([&] { modal.gameObject().setActive(false); });
    frames(1);
    // A window that only takes the pointer: the buttons under it are out of reach, none is focused.
    EXPECT_EQ(UiNavigator::topScope(), nullptr);
    EXPECT_EQ(focused(), "none");
    auto& modalScope = modal.gameObject().addComponent<FocusScope>();
    modalScope.cancels = {&okButton};
    frames(1);
    EXPECT_EQ(UiNavigator::topScope(), &modalScope);
    EXPECT_EQ(focused(), "ok");
    key(Key::Up); // the screen's buttons under the window are not there to move to
    EXPECT_EQ(focused(), "ok");
    key(Key::Escape);
    EXPECT_FALSE(modal.gameObject().activeSelf());
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(focused(), "right") << "the screen gets back the focus it had";
}

} // namespace
