#include "platform/core/Screen.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Each engine's screen.
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = 96.f;
    float scale = 1.f;
    ScreenInsets insets{};
};
ScreenState& screen() {
    return Engine::current().get<ScreenState>();
}
} // namespace

int Screen::width() {
    return screen().width;
}
int Screen::height() {
    return screen().height;
}
float Screen::dpi() {
    return screen().dpi;
}
float Screen::scale() {
    return screen().scale;
}
ScreenRect Screen::safeArea() {
    const float w = static_cast<float>(screen().width), h = static_cast<float>(screen().height);
    // Insets that leave nothing (a screen shrunk under them) give the whole screen.
    const float left = std::clamp(screen().insets.left, 0.f, w),
                bottom = std::clamp(screen().insets.bottom, 0.f, h);
    const float width = w - left - std::clamp(screen().insets.right, 0.f, w);
    const float height = h - bottom - std::clamp(screen().insets.top, 0.f, h);
    if (width <= 0 || height <= 0) return {0, 0, w, h};
    return {left, bottom, width, height};
}
ScreenInsets Screen::safeAreaInsets() {
    const ScreenRect a = safeArea();
    return {static_cast<float>(screen().height) - a.y - a.height,
            static_cast<float>(screen().width) - a.x - a.width, a.y, a.x};
}
ScreenInsets Screen::requestedSafeAreaInsets() {
    return screen().insets;
}
void Screen::setSize(int width, int height) {
    if (width > 0) screen().width = width;
    if (height > 0) screen().height = height;
}
void Screen::setDpi(float dpi) {
    if (dpi > 0) screen().dpi = dpi;
}
void Screen::setScale(float pixelsPerPoint) {
    if (pixelsPerPoint > 0) screen().scale = pixelsPerPoint;
}
void Screen::setSafeArea(ScreenRect area) {
    if (area.width <= 0 || area.height <= 0) {
        screen().insets = {};
        return;
    }
    screen().insets = {std::max(0.f, static_cast<float>(screen().height) - area.y - area.height),
                       std::max(0.f, static_cast<float>(screen().width) - area.x - area.width),
                       std::max(0.f, area.y), std::max(0.f, area.x)};
}
void Screen::setSafeAreaInsets(ScreenInsets insets) {
    screen().insets = {std::max(0.f, insets.top), std::max(0.f, insets.right), std::max(0.f, insets.bottom),
                       std::max(0.f, insets.left)};
}
ScreenRect Screen::viewportIn(int drawableWidth, int drawableHeight) {
    return letterbox(drawableWidth, drawableHeight, screen().width, screen().height);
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
