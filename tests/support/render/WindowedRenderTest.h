#pragma once
// Fixture for tests that draw into a real window (under Xvfb) and read back the picture. Without
// a display the test is skipped. One window serves the whole test program: the display libraries
// keep allocations of their own until the process exits.
#include "platform/core/Math.h"
#include "tests/support/EngineTest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Window;
}

namespace tftest {

struct Pixel {
    int r = 0, g = 0, b = 0;
    // Sum of the channel differences.
    int distance(Pixel o) const;
};

class WindowedRenderTest : public EngineTest {
  protected:
    // The window of the first case decides the size for the whole program.
    explicit WindowedRenderTest(int width = 540, int height = 960) : width_(width), height_(height) {}
    void SetUp() override;
    void TearDown() override;

    // Runs n frames, drawing the scene and the UI after each, then reads the picture.
    void renderFrames(int n);
    // The pixel at screen coordinates (pixels, origin bottom left); off-screen points fail.
    Pixel at(engine::Vec3 screen) const;
    // The pixel at a fraction of the screen (origin bottom left).
    Pixel atFraction(float fx, float fy) const;
    void savePng(const std::string& path) const;

    engine::Window* window = nullptr;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;

  private:
    int width_, height_;
};

} // namespace tftest
