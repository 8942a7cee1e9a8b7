#pragma once
// Small components designers attach to objects: a frame-rate label, a camera switch, auto-off
// after a particle effect, constant and one-off rotation, collision exclusions and a billboard.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {
class Text;
class Camera;
class ParticleSystem;
class Collider;
} // namespace engine

namespace Vornkit {

enum class Space { Self, World };

// "{0} FPS", green at 25 and above, yellow from 15, red below, measured over MeasureInterval.
class FPSDisplay : public engine::Component {
  public:
    engine::Ref<engine::Text> TextLabel;
    float MeasureInterval = 0.5f;
    float ElapsedTime = 0.f;
    int FramesCount = 0;
    void start() override;
    void update() override;
};

// Keeps its object only when its camera is the main camera.
class CameraToggle : public engine::Component {
  public:
    engine::Ref<engine::Camera> CamComp;
    void awake() override;
    void start() override;
};

// After its particle effect has played (plus Delay), returns the object to its pool or hides it.
class DisableAfterPlay : public engine::Cloneable<DisableAfterPlay> {
  public:
    engine::Ref<engine::ParticleSystem> PS;
    bool bDestroy = false;
    float Delay = 0.f;
    void onEnable() override;
    void onDisable() override;
    void AfterPlay();
};

class Rotate : public engine::Cloneable<Rotate> {
  public:
    engine::Vec3 RotateSpeed{0.f}; // degrees per second per axis
    Vornkit::Space Space = Vornkit::Space::Self;
    bool ignoreTimescale = false;
    void start() override;
    void update() override;
};

class RotateOnStart : public engine::Cloneable<RotateOnStart> {
  public:
    bool bRandomBetween = false;
    bool bUseNegativesInRandom = false;
    engine::Vec3 Angles{0.f};
    Vornkit::Space Space = Vornkit::Space::Self;
    void start() override;
};

// Switches off contacts between every pair of its colliders.
class IgnoreCollisions : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Collider>> IgnoreUs;
    void awake() override;
};

// Faces the way the main camera looks, with the camera's up.
class FaceToCamera : public engine::Cloneable<FaceToCamera> {
  public:
    engine::Ref<engine::Camera> FaceToMe;
    void onEnable() override;
    void lateUpdate() override;
};

// Turns a transform by Euler degrees about its own axes or the world's.
void rotateIn(engine::Transform& t, engine::Vec3 degrees, Space space);

} // namespace Vornkit
