#include "platform/app/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// With no display the window does not open (SDL would otherwise draw off screen, unseen), so the
// app can tell the player to run with --headless.
TEST(WindowTest, DoesNotOpenWithoutADisplay) {
    // Take the display away for this case only (each case runs in a process of its own under
    // CTest; the values are put back for a run of the whole program).
    std::vector<std::pair<const char*, std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name)) {
            saved.emplace_back(name, value);
            ::unsetenv(name);
        }
    std::string error;
    auto window = engine::Window::open("no display", 540, 960, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(error.empty());
    for (auto& [name, value] : saved)
        ::setenv(name, value.c_str(), 1);
}

} // namespace
