/*
 * Passes the line's points to the draw list as one ribbon, converting local points to world space
 * first.
 */
#include "platform/render/LineRenderer.h"

#include "platform/scene/Transform.h"

namespace engine {

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::getPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vec3(0.f);
}

void LineRenderer::submit(DrawList& list) const {
    if (useWorldSpace) {
        list.addRibbon(positions, startWidth, endWidth, startColor, endColor);
        return;
    }
    // The stored points stay local, so the line follows its object; the widths are passed on
    // unconverted, in world units.
    std::vector<Vec3> world;
    world.reserve(positions.size());
    for (Vec3 p : positions)
        world.push_back(transform().transformPoint(p));
    list.addRibbon(world, startWidth, endWidth, startColor, endColor);
}

} // namespace engine
