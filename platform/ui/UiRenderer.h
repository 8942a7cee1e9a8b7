#pragma once
// Draws the UI canvases through Dear ImGui draw lists. The app calls init() once a GL context
// exists and draw() after the 3D pass each frame; headless runs never call either (layout and
// pointer events work without them).
#include "platform/core/Math.h"
#include "platform/core/Screen.h"

#include <optional>

#include <string>
#include <vector>

namespace engine {

class Button;
class Text;

// How a text label fills its box: the font size used (best fit may shrink it) and the lines,
// all in canvas units.
struct TextLayout {
    float fontSize = 0;
    std::vector<std::string> lines;
    std::vector<float> widths;
    float height = 0;
};

class UiRenderer {
  public:
    // Creates the ImGui context, its OpenGL 3 backend and the font atlas (DejaVu Sans, Latin and
    // Cyrillic). A missing font file gives one warning and ImGui's built-in font.
    static bool init();
    // Lays out and draws every active canvas over the current framebuffer.
    static void draw(int pixelWidth, int pixelHeight);
    static void shutdown();
    // A line drawn over everything in the top left corner (a replay's clock and speed); empty
    // draws nothing.
    static void setOverlayText(std::string text);

    // Lays a label out in a box of canvas units (also headless: the fonts load on first use).
    static TextLayout layoutText(const Text& text, Vec2 box);
    // Where the focus frame goes round `button` (screen units): its rectangle and the images it
    // shows outside it, such as a badge on its corner. Nothing without a rectangle.
    static std::optional<ScreenRect> focusFrameRect(const Button& button);
    // The font has a glyph for this character.
    static bool hasGlyph(char32_t codepoint);
    static bool initialized();
};

} // namespace engine
