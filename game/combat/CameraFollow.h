#pragma once
// The camera of the fight: follows the player in a near or a far view, widens or narrows its
// field during slow motion, and stays above the player's body once the player has fallen.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include "platform/render/Camera.h"

class CameraFollow : public engine::Component {
  public:
    engine::Ref<engine::Transform> target;
    engine::Vec3 offset{0, 6, -6};
    engine::Vec3 nearofset{0, 4, -4};
    bool nearCamera = true;
    std::int32_t nearCameraAngle = 40, farCameraAngle = 45;
    std::int32_t cameraFirstField = 60, cameraSecondField = 50;
    engine::Ref<engine::Transform> rootPlayer;
    engine::Ref<engine::Camera> cam;
    // A small displacement added on top of the followed position (the hit effects' shake); the
    // follow itself works from the unshaken position.
    engine::Vec3 shakeOffset{0};

    void awake() override;
    void lateUpdate() override;

  private:
    void tilt(int degrees);
    void follow();
    engine::Vec3 followedPoint(const engine::Transform& t) const;
    float nearEdgeLimit(engine::Vec3 at) const;
    engine::Vec3 appliedShake_{0};
};
