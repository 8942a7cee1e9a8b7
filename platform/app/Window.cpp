#include "platform/app/Window.h"

#include "platform/app/PointerMapping.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    SDL_Rect windowed{0, 0, 0, 0}; // place and size to go back to from fullscreen
    // The open gamepads by slot; a slot is the gamepad's number (slot + 1) in its device events.
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        Vec2 stick{0, 0};
    };
    std::array<Pad, Input::kGamepads> pads{};
    // The slot of the gamepad with this instance id, or -1.
    int padSlot(SDL_JoystickID id) const {
        for (std::size_t i = 0; i < pads.size(); ++i)
            if (pads[i].controller && pads[i].id == id) return static_cast<int>(i);
        return -1;
    }
    // The fingers on the screen by slot (0: free); a slot is the finger's id in DeviceEvent::touch.
    std::array<SDL_FingerID, 16> fingers{};
    // Where the game's screen sits in the drawable: all of it.
    ScreenRect viewport{};
    // Presses that began on a bar are not the game's.
    BarPresses buttonsOnBars, fingersOnBars;
    // What the command line says of the display, kept over every resize.
    std::optional<float> scale;
    std::optional<ScreenInsets> insets;
};

namespace {

// The drawable's safe area as the page measured it, and the viewport it is shared with.
ScreenRect g_drawableSafeArea{};
ScreenRect g_viewport{};
// The page measured another safe area since the last poll: the screen changes with the next frame.
bool g_safeAreaChanged = false;

// The safe area as insets from the viewport's edges, which the screen keeps as the window resizes.
ScreenInsets drawableInsets() {
    const ScreenRect& a = g_drawableSafeArea;
    const ScreenRect& v = g_viewport;
    if (a.width <= 0 || a.height <= 0 || v.width <= 0 || v.height <= 0) return {};
    return {std::max(0.f, v.y + v.height - (a.y + a.height)), std::max(0.f, v.x + v.width - (a.x + a.width)),
            std::max(0.f, a.y - v.y), std::max(0.f, a.x - v.x)};
}

// Keys the game reads, by physical position (so WASD works on every keyboard layout).
bool mapKey(SDL_Scancode code, Key& key) {
    switch (code) {
    case SDL_SCANCODE_W:
        key = Key::W;
        return true;
    case SDL_SCANCODE_A:
        key = Key::A;
        return true;
    case SDL_SCANCODE_S:
        key = Key::S;
        return true;
    case SDL_SCANCODE_D:
        key = Key::D;
        return true;
    case SDL_SCANCODE_UP:
        key = Key::Up;
        return true;
    case SDL_SCANCODE_DOWN:
        key = Key::Down;
        return true;
    case SDL_SCANCODE_LEFT:
        key = Key::Left;
        return true;
    case SDL_SCANCODE_RIGHT:
        key = Key::Right;
        return true;
    case SDL_SCANCODE_J:
        key = Key::J;
        return true;
    case SDL_SCANCODE_SPACE:
        key = Key::Space;
        return true;
    case SDL_SCANCODE_LSHIFT:
        key = Key::LeftShift;
        return true;
    case SDL_SCANCODE_RSHIFT:
        key = Key::RightShift;
        return true;
    case SDL_SCANCODE_ESCAPE:
        key = Key::Escape;
        return true;
    case SDL_SCANCODE_F11:
        key = Key::F11;
        return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        key = Key::Enter;
        return true;
    case SDL_SCANCODE_K:
        key = Key::K;
        return true;
    case SDL_SCANCODE_F:
        key = Key::F;
        return true;
    case SDL_SCANCODE_G:
        key = Key::G;
        return true;
    case SDL_SCANCODE_R:
        key = Key::R;
        return true;
    case SDL_SCANCODE_L:
        key = Key::L;
        return true;
    case SDL_SCANCODE_O:
        key = Key::O;
        return true;
    default:
        return false;
    }
}

bool mapPlaybackKey(SDL_Scancode code, PlaybackKey& key) {
    switch (code) {
    case SDL_SCANCODE_SPACE:
    case SDL_SCANCODE_P:
        key = PlaybackKey::Pause;
        return true;
    case SDL_SCANCODE_PERIOD:
    case SDL_SCANCODE_RIGHT:
        key = PlaybackKey::Step;
        return true;
    case SDL_SCANCODE_1:
        key = PlaybackKey::Slow;
        return true;
    case SDL_SCANCODE_2:
        key = PlaybackKey::Normal;
        return true;
    case SDL_SCANCODE_3:
        key = PlaybackKey::Fast;
        return true;
    default:
        return false;
    }
}

bool mapPadButton(Uint8 button, GamepadButton& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DpadRight;
        return true;
    default:
        return false;
    }
}

// A stick axis in [-1, 1] with a small dead zone so a resting stick reads zero.
float stickAxis(Sint16 raw) {
    float v = std::max(-1.f, static_cast<float>(raw) / 32767.f);
    constexpr float kDeadZone = 0.2f;
    if (std::abs(v) < kDeadZone) return 0.f;
    return (v - std::copysign(kDeadZone, v)) / (1.f - kDeadZone);
}

int pointerButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    // On a desktop without X11 or Wayland, say so before SDL tries (and prints its own noise).
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no X11 or Wayland display found";
        return nullptr;
    }
#endif
    // Every finger arrives as a touch of its own; the input makes the first one the primary
    // pointer, so the mouse events SDL makes from touches are not needed.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drawing off screen, which nobody would see; that is
    // "no display" unless someone asked for it by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no X11 or Wayland display found";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    w->impl_->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->impl_->window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) {
        error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    // Gamepads are optional: without the subsystem the game simply sees none.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    w->updateScreenSize();
    return w;
}

Window::~Window() {
    if (!impl_) return;
    for (Impl::Pad& pad : impl_->pads)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::pollEvents(WindowEvents& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out.closed = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0, out);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break; // a finger: it comes as a touch
            out.device.push_back(DeviceEvent::pointerMove(toScreen(e.motion.x, e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 at = toScreen(e.button.x, e.button.y);
            out.device.push_back(DeviceEvent::pointerMove(at));
            const int b = pointerButton(e.button.button);
            if (b < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const auto id = static_cast<std::size_t>(b);
            BarPresses& bars = impl_->buttonsOnBars;
            if (down ? bars.press(id, at, {impl_->viewport.width, impl_->viewport.height}) : bars.release(id))
                out.device.push_back(DeviceEvent::pointerButton(b, down));
            break;
        }
        case SDL_MOUSEWHEEL:
            out.wheel += e.wheel.preciseY;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN); slot >= 0) {
                // Finger positions are fractions of the window, y down.
                const ScreenRect& v = impl_->viewport;
                const Vec2 at = drawableToScreen(
                    {e.tfinger.x * float(pixelWidth()), (1.f - e.tfinger.y) * float(pixelHeight())}, v,
                    {v.width, v.height});
                const auto id = static_cast<std::size_t>(slot);
                BarPresses& bars = impl_->fingersOnBars;
                const bool game = e.type == SDL_FINGERDOWN ? bars.press(id, at, {v.width, v.height})
                                  : e.type == SDL_FINGERUP ? bars.release(id)
                                                           : bars.owned(id);
                if (game) out.device.push_back(DeviceEvent::touch(slot, at, e.type != SDL_FINGERUP));
                if (e.type == SDL_FINGERUP) impl_->fingers[id] = 0;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(e.cdevice.which, out);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (GamepadButton b; impl_->padSlot(e.cbutton.which) >= 0 && mapPadButton(e.cbutton.button, b))
                out.device.push_back(DeviceEvent::padButton(b, e.type == SDL_CONTROLLERBUTTONDOWN,
                                                            impl_->padSlot(e.cbutton.which) + 1));
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const int slot = impl_->padSlot(e.caxis.which);
            if (slot < 0) break;
            Vec2& stick = impl_->pads[static_cast<std::size_t>(slot)].stick;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = stickAxis(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stick.y = -stickAxis(e.caxis.value); // SDL's y points down
            out.device.push_back(DeviceEvent::padStick(stick, slot + 1));
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                out.device.push_back(resizeEvent());
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.device.push_back(DeviceEvent::focus(false));
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.device.push_back(DeviceEvent::focus(true));
            }
            break;
        default:
            break;
        }
    }
    if (g_safeAreaChanged) {
        g_safeAreaChanged = false;
        out.device.push_back(resizeEvent());
    }
    return !out.closed;
}

void Window::present() {
    SDL_GL_SwapWindow(impl_->window);
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

void Window::handleKey(int scancode, bool down, bool repeat, WindowEvents& out) {
    if (repeat) return;
    auto code = static_cast<SDL_Scancode>(scancode);
    if (code == SDL_SCANCODE_F11 && down) {
        toggleFullscreen();
        out.device.push_back(resizeEvent());
    }
    if (PlaybackKey p; down && mapPlaybackKey(code, p)) out.playback.push_back(p);
    if (Key key; mapKey(code, key)) out.device.push_back(DeviceEvent::key(key, down));
}

ScreenRect Window::viewport() const {
    return impl_->viewport;
}

Vec2 Window::toScreen(int windowX, int windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    const ScreenRect& v = impl_->viewport;
    return windowToScreen({float(windowX), float(windowY)}, {float(ww), float(wh)},
                          {float(pixelWidth()), float(pixelHeight())}, v, {v.width, v.height});
}

void Window::updateViewport() {
    impl_->viewport = {0, 0, static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())};
    g_viewport = impl_->viewport;
}

ScreenRect drawableViewport() {
    return g_viewport;
}

void setDrawableSafeArea(ScreenRect area) {
    g_drawableSafeArea = area;
    g_safeAreaChanged = true;
}

// The screen is the whole drawable, in its own pixels: the game lays itself out again for the new
// size and shape. The event carries all the screen is (size, density, scale, safe area), so that
// the screen changes only through events, which a recording keeps and a replay gives back.
DeviceEvent Window::resizeEvent() {
    updateViewport();
    const Impl& w = *impl_;
    return DeviceEvent::resize(static_cast<int>(w.viewport.width), static_cast<int>(w.viewport.height),
                               displayDpi(), w.scale.value_or(pixelsPerPoint()),
                               w.insets.value_or(drawableInsets()));
}

void Window::updateScreenSize() {
    const DeviceEvent e = resizeEvent();
    Screen::setSize(static_cast<int>(e.x), static_cast<int>(e.y));
    Screen::setDpi(e.dpi);
    Screen::setScale(e.scale);
    Screen::setSafeAreaInsets(e.insets);
}

void Window::keepDisplay(std::optional<float> scale, std::optional<ScreenInsets> insets) {
    impl_->scale = scale;
    impl_->insets = insets;
    updateScreenSize();
}

float Window::pixelsPerPoint() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    return ww > 0 && pixelWidth() > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(ww) : 1.f;
}

float Window::displayDpi() const {
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl_->window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        return ddpi;
    return 0; // unknown: Screen keeps what it had
}

int Window::fingerSlot(std::int64_t finger, bool touchingDown) {
    auto& slots = impl_->fingers;
    const SDL_FingerID id = finger + 1; // SDL's ids start at 0, and 0 marks a free slot here
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == id) return static_cast<int>(i);
    if (!touchingDown) return -1;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == 0) {
            slots[i] = id;
            return static_cast<int>(i);
        }
    return -1; // more fingers than slots: the extra ones are not followed
}

// Every gamepad plugged in gets the first free slot (up to Input::kGamepads), in or out of play.
void Window::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (impl_->padSlot(id) >= 0) return; // announced twice (at start and as added)
    for (Impl::Pad& pad : impl_->pads) {
        if (pad.controller) continue;
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (pad.controller) pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
        return;
    }
}

// An unplugged gamepad lets go of everything it held.
void Window::closeController(int instanceId, WindowEvents& out) {
    const int slot = impl_->padSlot(instanceId);
    if (slot < 0) return;
    Impl::Pad& pad = impl_->pads[static_cast<std::size_t>(slot)];
    SDL_GameControllerClose(pad.controller);
    pad = Impl::Pad{};
    out.device.push_back(DeviceEvent::padStick({0, 0}, slot + 1));
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        out.device.push_back(DeviceEvent::padButton(static_cast<GamepadButton>(b), false, slot + 1));
}

// Fullscreen is a borderless window over the whole display. The system's fullscreen mode needs a
// window manager to carry it out: without one the window kept its size while SDL reported the
// display's, and the game drew a frame larger than the window (only a corner was seen). Moving
// and sizing the window ourselves works the same with and without a window manager.
void Window::toggleFullscreen() {
    Impl& w = *impl_;
    w.fullscreen = !w.fullscreen;
    if (w.fullscreen) {
        SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
        SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
        SDL_Rect display{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w.window), &display) != 0) {
            w.fullscreen = false;
            return;
        }
        SDL_SetWindowBordered(w.window, SDL_FALSE);
        SDL_SetWindowPosition(w.window, display.x, display.y);
        SDL_SetWindowSize(w.window, display.w, display.h);
    } else {
        SDL_SetWindowBordered(w.window, SDL_TRUE);
        SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
        SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
    }
    updateViewport();
}

void Window::resize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
    updateViewport();
}

} // namespace engine
