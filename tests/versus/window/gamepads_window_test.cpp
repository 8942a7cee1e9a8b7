// Two gamepads plugged into a real window, as SDL sees them (its virtual joysticks, reported as
// game controllers): each gets a number of its own, its stick and buttons come out of the window
// as that gamepad's device events, and each drives only the versus seat it was given; unplugged,
// a gamepad lets go of everything it held.
#include "platform/app/DeviceEvents.h"
#include "platform/app/Window.h"
#include "platform/input/Input.h"
#include "platform/input/PlayerInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

// The system's D-Bus library (SDL's video start-up) keeps allocations until the process exits, as
// in every test program that opens a window.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using engine::JoinDevice;
using engine::PlayerInput;
using engine::SeatDevice;

class GamepadsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL drops gamepad events while its window has no focus, and other test programs' windows
        // on the same virtual X server (this very test's whole-program run among them) take it now
        // and then: the pads report whatever the window's focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Kept open to the end of the process, like the windows of the other window tests: closing
        // it unloads the D-Bus library SDL opened, and the leak check could no longer name it.
        static std::string error;
        static engine::Window* shared = engine::Window::open("gamepads", 540, 960, error).release();
        window = shared;
        if (!window) GTEST_SKIP() << "no display: " << error;
        engine::Input::clear();
        PlayerInput::reset();
    }
    void TearDown() override {
        for (int id : pads)
            if (id >= 0) SDL_JoystickDetachVirtual(id);
        pump();
        PlayerInput::reset();
        engine::Input::clear();
    }
    // Plugs in a virtual game controller; returns its device index.
    int plug() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* stick = SDL_JoystickOpen(index);
        opened.push_back(stick);
        pads.push_back(index);
        pump();
        return index;
    }
    // The window's events of this moment, applied as a frame of the game would apply them, less
    // focus changes: other test programs' windows on the same virtual X server take the focus
    // now and then, and a focus loss lets go of everything held.
    static void applyAllButFocus(engine::WindowEvents& events) {
        std::erase_if(events.device, [](const engine::DeviceEvent& e) {
            return e.kind == engine::DeviceEvent::Kind::Focus;
        });
        engine::applyDeviceEvents(events.device);
    }
    void pump() {
        for (int i = 0; i < 3; ++i) {
            engine::WindowEvents events;
            window->pollEvents(events);
            applyAllButFocus(events);
            engine::Input::beginFrame();
            SDL_Delay(5);
        }
    }
    engine::Window* window = nullptr;
    std::vector<int> pads;
    std::vector<SDL_Joystick*> opened;
};

TEST_F(GamepadsWindowTest, EachGamepadDrivesItsOwnSeat) {
    plug();
    plug();
    ASSERT_EQ(opened.size(), 2u);
    PlayerInput::assign(0, {SeatDevice::Gamepad, 1});
    PlayerInput::assign(1, {SeatDevice::Gamepad, 2});
    // The first pad's stick full right; the second's A held.
    SDL_JoystickSetVirtualAxis(opened[0], SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(opened[1], SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_GT(PlayerInput::controls(0).move.x, 0.9f);
    EXPECT_FALSE(PlayerInput::controls(0).punch.held);
    EXPECT_NEAR(PlayerInput::controls(1).move.x, 0.f, 0.01f);
    EXPECT_TRUE(PlayerInput::controls(1).punch.held);
    // A press of the first pad's A is a join press of gamepad 1 alone.
    SDL_JoystickSetVirtualButton(opened[1], SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    SDL_JoystickSetVirtualButton(opened[0], SDL_CONTROLLER_BUTTON_A, 1);
    engine::WindowEvents events;
    SDL_Delay(5);
    window->pollEvents(events);
    applyAllButFocus(events);
    engine::Input::beginFrame();
    std::vector<JoinDevice> presses = PlayerInput::punchPresses();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], (JoinDevice{SeatDevice::Gamepad, 1}));
    // Unplugged while it pushes and presses: its seat lets go.
    SDL_JoystickClose(opened[0]);
    SDL_JoystickDetachVirtual(pads[0]);
    pads[0] = -1;
    pump();
    EXPECT_NEAR(PlayerInput::controls(0).move.x, 0.f, 0.01f);
    EXPECT_FALSE(PlayerInput::controls(0).punch.held);
}

} // namespace
