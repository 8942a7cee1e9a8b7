#pragma once
// Draws Dear ImGui's draw lists with OpenGL (3.3 core on desktop, GLES 3.0 in the browser): the
// UI renderer's own backend in place of imgui_impl_opengl3, shaped for a software rasteriser.
// Shapes without a picture are drawn under `kSolid` and go through a shader that only passes the
// vertex colour on, so their pixels skip the texture lookup; pictures are sampled, and glyphs
// from the font atlas, which holds coverage only (one byte a texel).
// Rounded rectangles and circles are drawn under `kRounded` as a few large patches whose pixels
// work out their own edge (see `kRounded`), instead of ImGui's fan of thin triangles with an
// anti-aliased fringe: the software rasteriser pays far more per triangle than per pixel.
// Outlined text is one quad per glyph, grown by the outline's width, whose pixels read the glyph
// and its four shifted copies (left, right, up, down) and blend outline and fill themselves.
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
    // Texel padding between the font atlas's glyphs: outline reads may reach this far outside a
    // glyph without meeting its neighbour. Set before the atlas is built.
    static constexpr int kGlyphPadding = 26;

    // The texture id for one line of outlined text drawn this frame: glyph quads of the font atlas
    // whose vertex colour is the fill; `outline` is the outline colour (ImGui's packed RGBA) and
    // `shifts` how far the outline's copies moved right, left, down and up, in atlas uv. Valid
    // until the next render().
    static std::uintptr_t outlinedText(std::uint32_t outline, const float shifts[4]);

    // Compiles the shaders, makes the buffers and uploads ImGui's font atlas (already built).
    static bool init();
    static void render(const ImDrawData& data, int pixelWidth, int pixelHeight);
    static void shutdown();
};

} // namespace engine
