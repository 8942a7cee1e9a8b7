#pragma once
// The display the game draws to: size in pixels, the pixels per point (`scale`: a point is the
// unit touch targets and text sizes are measured in, as a phone's "CSS pixel" or "dp"), and the
// safe area (the part not covered by notches or rounded corners), kept as insets from the four
// edges so that it follows the screen when it changes size. Screen coordinates are pixels with
// the origin at the bottom left. The app sets these from the window or the command line;
// headless runs keep the portrait default.

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Distances of the safe area from the screen's edges, in pixels.
struct ScreenInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // Pixels per point (1 on a plain desktop, a phone's device pixel ratio in the browser).
    static float scale();
    static bool landscape() { return width() > height(); }
    // The safe area as a rectangle of the current screen (the whole screen without insets).
    static ScreenRect safeArea();
    static ScreenInsets safeAreaInsets();
    // The insets as they were set, before they are fitted to the screen's current size (what a
    // recording keeps, so that a replay fits them to every later size the same way).
    static ScreenInsets requestedSafeAreaInsets();
    static void setSize(int width, int height);
    static void setDpi(float dpi);
    static void setScale(float pixelsPerPoint);
    // An empty rectangle means "the whole screen"; else it is kept as insets from the edges.
    static void setSafeArea(ScreenRect area);
    static void setSafeAreaInsets(ScreenInsets insets);

    // Where the screen's picture goes in a drawable of another shape: the largest rectangle of
    // the screen's aspect, centred (see letterbox). The window keeps the screen the size of its
    // drawable, so this is the whole drawable but for the frame a resize is on its way.
    static ScreenRect viewportIn(int drawableWidth, int drawableHeight);

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

// The largest rectangle of the aspect aspectWidth : aspectHeight that fits a drawable of the given
// size, centred, in whole pixels from the bottom left.
ScreenRect letterbox(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight);

} // namespace engine
