#pragma once
// Draws Dear ImGui's draw lists with OpenGL (3.3 core on desktop, GLES 3.0 in the browser): the
// UI renderer's own backend in place of imgui_impl_opengl3, shaped for a software rasteriser.
// Shapes without a picture are drawn under `kSolid` and go through a shader that only passes the
// vertex colour on, so their pixels skip the texture lookup; pictures and glyphs are sampled.
#include <cstdint>

struct ImDrawData;

namespace engine {

class UiGlBackend {
  public:
    // The texture id of draw commands that sample nothing.
    static constexpr std::uintptr_t kSolid = 0;

    // Compiles the shaders, makes the buffers and uploads ImGui's font atlas (already built).
    static bool init();
    static void render(const ImDrawData& data, int pixelWidth, int pixelHeight);
    static void shutdown();
};

} // namespace engine
