#pragma once
// Draws Dear ImGui's draw lists with OpenGL (3.3 core on desktop, GLES 3.0 in the browser): the
// UI renderer's own backend in place of imgui_impl_opengl3, shaped for a software rasteriser.
// Shapes without a picture are drawn under `kSolid` and go through a shader that only passes the
// vertex colour on, so their pixels skip the texture lookup; pictures and glyphs are sampled.
// Rounded rectangles and circles are drawn under `kRounded` as a few large patches whose pixels
// work out their own edge (see `kRounded`), instead of ImGui's fan of thin triangles with an
// anti-aliased fringe: the software rasteriser pays far more per triangle than per pixel.
#include <cstdint>
#include <limits>

struct ImDrawData;

namespace engine {

class UiGlBackend {
  public:
    // The texture id of draw commands that sample nothing.
    static constexpr std::uintptr_t kSolid = 0;
    // The texture id of rounded shapes. Their vertices' uv is the offset from the nearest corner
    // circle's centre in units of the corner radius (0 inside the straight parts): a pixel's
    // coverage is 1 up to half a pixel inside the rim and falls to 0 half a pixel outside it, as
    // ImGui's one-pixel fringe does. (Never a GL texture name.)
    static constexpr std::uintptr_t kRounded = std::numeric_limits<std::uintptr_t>::max();

    // Compiles the shaders, makes the buffers and uploads ImGui's font atlas (already built).
    static bool init();
    static void render(const ImDrawData& data, int pixelWidth, int pixelHeight);
    static void shutdown();
};

} // namespace engine
