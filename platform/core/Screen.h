#pragma once
// The display the game draws to: size in pixels and the safe area (the part not covered by
// notches or rounded corners). Screen coordinates are pixels with the origin at the bottom left.
// The app sets these from the window; headless runs keep the portrait default.

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static ScreenRect safeArea();
    static void setSize(int width, int height);
    static void setDpi(float dpi);
    // An empty rectangle means "the whole screen".
    static void setSafeArea(ScreenRect area);

    // Where the screen's picture goes in a drawable of another shape: the largest rectangle of
    // the screen's aspect, centred (see letterbox).
    static ScreenRect viewportIn(int drawableWidth, int drawableHeight);

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

// The largest rectangle of the aspect aspectWidth : aspectHeight that fits a drawable of the given
// size, centred, in whole pixels from the bottom left. A window of another shape than the game
// shows the game's picture there, undistorted, with bars on the two other sides.
ScreenRect letterbox(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight);

} // namespace engine
