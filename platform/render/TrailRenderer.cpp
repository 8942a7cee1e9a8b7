/*
 * Keeps a queue of recent positions, trimmed and extended once per late update, and hands it to
 * the draw list as a ribbon.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace engine {

void TrailRenderer::lateUpdate() {
    const double now = Time::time();
    // Points are queued in order of birth, so the loop can stop at the first young one. It runs
    // before the emitting test, so a trail still fades after emission stops.
    while (!points_.empty() && now - points_.front().born > double(time))
        points_.pop_front();
    if (!emitting) return;
    Vec3 p = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailRenderer::submit(DrawList& list) const {
    if (points_.size() < 2) return;
    // Newest point first so that the start width and colour sit at the object.
    std::vector<Vec3> line;
    line.reserve(points_.size());
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        line.push_back(it->position);
    list.addRibbon(line, startWidth, endWidth, startColor, endColor);
}

} // namespace engine
