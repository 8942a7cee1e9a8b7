/*
 * Holds one process-wide screen size, density and safe area, which the setters change and the
 * getters read back. Sizes and densities that are not positive are ignored, so the last good value
 * stays. The letterbox arithmetic touches none of this state; viewportIn passes it the current
 * size as the aspect.
 */
#include "platform/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
float g_dpi = 96.f;
ScreenRect g_safe{};
} // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
float Screen::dpi() {
    return g_dpi;
}
ScreenRect Screen::safeArea() {
    // Tested on each read, so an unset area follows later size changes.
    if (g_safe.width <= 0 || g_safe.height <= 0)
        return {0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
    return g_safe;
}
void Screen::setSize(int width, int height) {
    if (width > 0) g_width = width;
    if (height > 0) g_height = height;
}
void Screen::setDpi(float dpi) {
    if (dpi > 0) g_dpi = dpi;
}
void Screen::setSafeArea(ScreenRect area) {
    g_safe = area;
}
ScreenRect Screen::viewportIn(int drawableWidth, int drawableHeight) {
    return letterbox(drawableWidth, drawableHeight, g_width, g_height);
}

ScreenRect letterbox(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight) {
    const double dw = drawableWidth, dh = drawableHeight;
    // Guards the divisions below; a negative drawable side comes back as 0.
    if (drawableWidth <= 0 || drawableHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0)
        return {0, 0, static_cast<float>(std::max(0, drawableWidth)),
                static_cast<float>(std::max(0, drawableHeight))};
    // Wider than the aspect: full height, bars left and right; else full width, bars above and below.
    if (dw * aspectHeight > dh * aspectWidth) {
        // A 1920x1080 drawable at 540:960 gives 607.5, rounded to 608, and x = floor(1312 / 2) =
        // 656.
        const double w = std::min(dw, std::round(dh * aspectWidth / aspectHeight));
        return {static_cast<float>(std::floor((dw - w) / 2)), 0, static_cast<float>(w),
                static_cast<float>(dh)};
    }
    const double h = std::min(dh, std::round(dw * aspectHeight / aspectWidth));
    return {0, static_cast<float>(std::floor((dh - h) / 2)), static_cast<float>(dw), static_cast<float>(h)};
}

} // namespace engine
