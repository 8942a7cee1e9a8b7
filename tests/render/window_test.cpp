#include "platform/app/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// With no display the window does not open (SDL would otherwise draw off screen, unseen), so the
// app can tell the player to run with --headless.
TEST(WindowTest, DoesNotOpenWithoutADisplay) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"))
        GTEST_SKIP() << "a display is available";
    std::string error;
    auto window = engine::Window::open("no display", 540, 960, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
