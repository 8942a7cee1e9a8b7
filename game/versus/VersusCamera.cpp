#include "game/versus/VersusCamera.h"

#include "game/combat/Redirector.h"
#include "game/versus/VersusMatch.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cmath>

engine::Quat VersusCamera::rotation() const {
    return engine::math::euler(pitchDegrees, 0, 0);
}

// The arena's points, and each fighter as its hip, a point above its head and one at its feet, a little to
// either side.
std::vector<engine::Vec3> VersusCamera::framedPoints() const {
    std::vector<engine::Vec3> points = arenaPoints;
    VersusMatch* match = VersusMatch::Main.get();
    if (!match) return points;
    // Once the round is decided nobody is out any more: one still flying off is let go.
    const bool fightOn = match->phase() == VersusMatch::Phase::Fight;
    float floor = -1e9f;
    for (const engine::Vec3& a : arenaPoints)
        floor = std::max(floor, a.y);
    for (int seat = 0; seat < VersusSetup::kSeats; ++seat) {
        Redirector* r = match->fighterIn(seat);
        engine::Transform* hip = r ? r->hip() : nullptr;
        if (!hip) continue;
        engine::Vec3 p = hip->position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        if (!fightOn && p.y < floor - 0.5f) continue;
        for (engine::Vec3 d : {engine::Vec3(0, 0, 0), engine::Vec3(-0.5f, 1.f, 0), engine::Vec3(0.5f, 1.f, 0),
                               engine::Vec3(-0.5f, -1.f, 0), engine::Vec3(0.5f, -1.f, 0)})
            points.push_back(p + d);
    }
    return points;
}

float VersusCamera::distanceToFrame(engine::Vec3 c, const std::vector<engine::Vec3>& points) const {
    engine::Camera* cam = camera.get();
    if (!cam) return minDistance;
    const float tanY = std::tan(cam->verticalFieldOfView() * 0.5f * engine::math::kDeg2Rad) * (1.f - margin);
    const float tanX = tanY * std::max(cam->aspect(), 0.1f);
    const engine::Quat inverse = glm::inverse(rotation());
    float d = minDistance;
    for (const engine::Vec3& p : points) {
        // In the camera's frame (x right, y up, z forward), relative to the centre it looks at.
        engine::Vec3 q = inverse * (p - c);
        d = std::max({d, std::abs(q.x) / tanX - q.z, std::abs(q.y) / tanY - q.z});
    }
    return d;
}

void VersusCamera::start() {
    place();
}

void VersusCamera::lateUpdate() {
    place();
}

void VersusCamera::place() {
    std::vector<engine::Vec3> points = framedPoints();
    if (points.empty()) return;
    engine::Vec3 lo = points.front(), hi = points.front();
    for (const engine::Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    engine::Vec3 wanted = (lo + hi) * 0.5f;
    const float share =
        placed_ ? std::clamp(approachRate * engine::Time::unscaledDeltaTime(), 0.f, 1.f) : 1.f;
    centre_ += (wanted - centre_) * share;
    if (!placed_) centre_ = wanted;
    // Out at once as far as the fighters need, in slowly.
    const float needed = distanceToFrame(centre_, points);
    distance_ = placed_ && needed < distance_ ? distance_ + (needed - distance_) * share : needed;
    placed_ = true;
    const engine::Quat r = rotation();
    transform().setPosition(centre_ - (r * engine::Vec3(0, 0, 1)) * distance_);
    transform().setRotation(r);
}
