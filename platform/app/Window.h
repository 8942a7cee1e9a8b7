#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, portrait 540x960 by default,
// resizable and high-DPI aware; F11 toggles fullscreen. The game's screen is the whole drawable:
// resized or turned to another shape, the game lays itself out again for it (no bars). Its
// events become device events in the screen's own pixels (keys, mouse or touch as the primary
// pointer, the first gamepad, focus, the screen's size) that the app applies to engine::Input and
// engine::Screen, or records, or replaces with recorded ones.
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/input/DeviceEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Keys that steer a replay shown in the window (never game input while replaying).
enum class PlaybackKey { Pause, Step, Slow, Normal, Fast };

// What the window system said since the last poll.
struct WindowEvents {
    std::vector<DeviceEvent> device;   // in the order they happened
    std::vector<PlaybackKey> playback; // replay controls pressed
    float wheel = 0;                   // mouse wheel notches, away from the player positive
    bool closed = false;               // the player closed the window
    void clear() { *this = WindowEvents{}; }
};

// The part of the drawable not under a notch or rounded corner (pixels from the bottom left;
// empty: all of it). The window hands it to engine::Screen as insets from the edges, with the
// resize event its next poll gives.
void setDrawableSafeArea(ScreenRect area);
// Where the game's screen sits in the drawable of the open window, pixels from the bottom left.
ScreenRect drawableViewport();

class Window {
  public:
    // Opens the window; on failure returns nullptr and sets `error`.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, std::string& error);
    ~Window();

    // Collects pending window events into `out` (appending); false once the player closed the window.
    bool pollEvents(WindowEvents& out);
    // Shows the frame that was drawn.
    void present();
    // Size of the drawable area in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    // The part of the drawable the game's screen fills, in pixels from the bottom left.
    ScreenRect viewport() const;
    void toggleFullscreen();
    // Sets the window's size in points, as a player dragging its border would; the new screen
    // size arrives as a resize event.
    void resize(int width, int height);
    // The scale and safe-area insets to give the screen instead of the display's, now and at
    // every later resize (--scale, --safe-area); nullopt keeps what the display says.
    void keepDisplay(std::optional<float> scale, std::optional<ScreenInsets> insets);

  private:
    Window() = default;
    void handleKey(int scancode, bool down, bool repeat, WindowEvents& out);
    Vec2 toScreen(int windowX, int windowY) const;
    // The viewport for the drawable's current size.
    void updateViewport();
    // Drawable pixels per window point (above 1 on a high-DPI display).
    float pixelsPerPoint() const;
    DeviceEvent resizeEvent();
    void updateScreenSize();
    float displayDpi() const;
    // The slot of a finger (kept from its touch down to its lift), or -1.
    int fingerSlot(std::int64_t finger, bool touchingDown);
    void openController(int deviceIndex);
    void closeController(int instanceId, WindowEvents& out);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
