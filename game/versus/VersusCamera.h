#pragma once
// The camera of a versus round: looks down on the arena at a fixed angle and frames the arena and
// every fighter still in the round, moving back as they spread (or fly off) and in again as they
// close up. It backs off at
// once when a fighter would leave the picture and comes in slowly, so no one is ever off screen.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class Camera;
}

class VersusCamera : public engine::Component {
  public:
    // --- set by the scene builder ---
    engine::Ref<engine::Camera> camera;
    float pitchDegrees = 52.f; // looking down, from the near side of the arena
    float minDistance = 9.5f;
    float margin = 0.12f;      // of the half picture, kept free round the fighters
    float approachRate = 1.5f; // how fast it comes in, per second (a share of the way)
    // Points of the arena kept in the picture too (its platform's corners), so that players see
    // the edges they fight at.
    std::vector<engine::Vec3> arenaPoints;

    // Where it looks and from how far.
    engine::Vec3 centre() const { return centre_; }
    float distance() const { return distance_; }

    // The distance from `centre` at which every one of `points` is inside the picture.
    float distanceToFrame(engine::Vec3 centre, const std::vector<engine::Vec3>& points) const;

    void start() override;
    void lateUpdate() override;

  private:
    std::vector<engine::Vec3> framedPoints() const;
    engine::Quat rotation() const;
    void place();
    engine::Vec3 centre_{0};
    float distance_ = 0;
    bool placed_ = false;
};
