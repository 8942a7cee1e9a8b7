#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, portrait 540x960 by default,
// resizable and high-DPI aware; F11 toggles fullscreen. Its events feed engine::Input (keys,
// mouse or touch as the primary pointer, the first gamepad) and its drawable size engine::Screen.
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace engine {

class Window {
  public:
    // Opens the window; on failure returns nullptr and sets `error`.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, std::string& error);
    ~Window();

    // Handles pending window events; false once the player closed the window.
    bool pollEvents();
    // Shows the frame that was drawn.
    void present();
    // Size of the drawable area in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    void toggleFullscreen();

  private:
    Window() = default;
    void handleKey(int scancode, bool down, bool repeat);
    Vec2 toScreen(int windowX, int windowY) const;
    void updateScreenSize();
    void openController(int deviceIndex);
    void closeController(int instanceId);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
