#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

void Image::setSpriteFile(const std::string& path) {
    sprite = Sprite::load(path);
}

namespace {

// The point where a ray from the centre at `degrees` leaves the square [-1, 1]².
Vec2 squareBoundary(float degrees) {
    float r = degrees * math::kDeg2Rad;
    Vec2 d(std::cos(r), std::sin(r));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

// Radial fill in the unit square [-1, 1]²: a fan from the centre sweeping from the origin edge.
std::vector<Vec2> radialFan(int origin, float amount, bool clockwise) {
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f}; // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = amount * 360.f * (clockwise ? -1.f : 1.f);
    std::vector<Vec2> fan{Vec2(0.f), squareBoundary(start)};
    // The square's corners lie at odd multiples of 45°; add each one the sweep passes.
    float dir = clockwise ? -1.f : 1.f;
    float corner = clockwise ? std::floor((start - 45.f) / 90.f) * 90.f + 45.f
                             : std::ceil((start - 45.f) / 90.f) * 90.f + 45.f;
    if (corner == start) corner += dir * 90.f;
    while ((corner - start) * dir < std::abs(sweep)) {
        fan.push_back(squareBoundary(corner));
        corner += dir * 90.f;
    }
    fan.push_back(squareBoundary(start + sweep));
    return fan;
}

} // namespace

std::vector<Vec2> fillPolygon(Vec2 min, Vec2 max, FillMethod method, int origin, float amount,
                              bool clockwise) {
    amount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
    if (amount <= 0.f) return {};
    Vec2 size = max - min;
    switch (method) {
    case FillMethod::Horizontal: {
        float w = size.x * amount;
        float x0 = origin == fill_origin::Right ? max.x - w : min.x;
        return {{x0, min.y}, {x0, max.y}, {x0 + w, max.y}, {x0 + w, min.y}};
    }
    case FillMethod::Vertical: {
        float h = size.y * amount;
        float y0 = origin == fill_origin::Top ? max.y - h : min.y;
        return {{min.x, y0}, {min.x, y0 + h}, {max.x, y0 + h}, {max.x, y0}};
    }
    case FillMethod::Radial360:
        break;
    }
    if (amount >= 1.f) return {(min + max) * 0.5f, min, {min.x, max.y}, max, {max.x, min.y}, min};
    Vec2 centre = (min + max) * 0.5f;
    std::vector<Vec2> fan = radialFan(origin, amount, clockwise);
    for (Vec2& p : fan)
        p = centre + p * size * 0.5f;
    return fan;
}

} // namespace engine
