// The scene's main camera as the framework sees it: the renderer's main camera, unless a test
// or tool installed its own lookup.
#include "framework/core/ScreenCamera.h"

#include "platform/render/Camera.h"

namespace Vornkit {

namespace {
std::function<ScreenCamera*()>& cameraLookup() {
    static std::function<ScreenCamera*()> lookup;
    return lookup;
}

// A camera that has been destroyed since projects every point far off screen.
class EngineCamera : public ScreenCamera {
  public:
    engine::Ref<engine::Camera> camera;
    engine::Vec3 WorldToScreenPoint(engine::Vec3 w) const override {
        engine::Camera* c = camera.get();
        return c ? c->worldToScreenPoint(w) : engine::Vec3(-1e9f);
    }
    engine::Vec3 WorldToViewportPoint(engine::Vec3 w) const override {
        engine::Camera* c = camera.get();
        return c ? c->worldToViewportPoint(w) : engine::Vec3(-1e9f);
    }
};
} // namespace

ScreenCamera* ScreenCamera::Main() {
    if (cameraLookup()) return cameraLookup()();
    static EngineCamera adapter;
    adapter.camera = engine::Camera::main();
    return adapter.camera.get() ? &adapter : nullptr;
}

void ScreenCamera::SetMainCameraLookup(std::function<ScreenCamera*()> lookup) {
    cameraLookup() = std::move(lookup);
}

} // namespace Vornkit
