#include "platform/core/Screen.h"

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

} // namespace engine
