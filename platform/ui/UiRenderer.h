#pragma once
// Draws the UI canvases through Dear ImGui draw lists. The app calls init() once a GL context
// exists and draw() after the 3D pass each frame; headless runs never call either (layout and
// pointer events work without them).
namespace engine {

class UiRenderer {
public:
    // Creates the ImGui context, its OpenGL 3 backend and the font atlas (DejaVu Sans, Latin and
    // Cyrillic). A missing font file gives one warning and ImGui's built-in font.
    static bool init();
    // Lays out and draws every active canvas over the current framebuffer.
    static void draw(int pixelWidth, int pixelHeight);
    static void shutdown();
    static bool initialized();
};

} // namespace engine
