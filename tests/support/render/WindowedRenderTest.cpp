#include "tests/support/render/WindowedRenderTest.h"

#include "platform/app/Window.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cstdlib>

// Third-party libraries that keep allocations until the process exits: the system's D-Bus
// library (used by SDL's video start-up) and Mesa's software GL driver. Not ours to free; every
// test program that opens a window links this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libGLX_mesa.so\n";
}

namespace tftest {
namespace {

engine::Window* sharedWindow(int width, int height) {
    static engine::Window* window = [&] {
        std::string error;
        return engine::Window::open("render test", width, height, error).release();
    }();
    return window;
}

} // namespace

int Pixel::distance(Pixel o) const {
    return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
}

void WindowedRenderTest::SetUp() {
    EngineTest::SetUp();
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    window = sharedWindow(width_, height_);
    if (!window) GTEST_SKIP() << "no window could be opened";
    // The screen is the window's (an earlier case may have left another size behind).
    const engine::ScreenRect view = window->viewport();
    engine::Screen::setSize(static_cast<int>(view.width), static_cast<int>(view.height));
    engine::Renderer::init();
    engine::UiRenderer::init();
}

void WindowedRenderTest::TearDown() {
    if (window) {
        world().reset();
        engine::UiRenderer::shutdown();
        engine::Renderer::shutdown();
    }
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    EngineTest::TearDown();
}

void WindowedRenderTest::renderFrames(int n) {
    for (int i = 0; i < n; ++i) {
        frames(1);
        w = window->pixelWidth(), h = window->pixelHeight();
        engine::Renderer::renderFrame(w, h);
        engine::UiRenderer::draw(w, h);
    }
    pixels = engine::Renderer::readScreen(w, h);
}

Pixel WindowedRenderTest::at(engine::Vec3 screen) const {
    int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << "off screen: " << x << "," << y;
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    // Rows come top first.
    std::size_t i =
        (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

Pixel WindowedRenderTest::atFraction(float fx, float fy) const {
    float x = std::clamp(fx * static_cast<float>(w), 0.f, static_cast<float>(w - 1));
    float y = std::clamp(fy * static_cast<float>(h), 0.f, static_cast<float>(h - 1));
    return at({x, y, 0.f});
}

void WindowedRenderTest::savePng(const std::string& path) const {
    engine::writePng(path, w, h, pixels);
}

} // namespace tftest
