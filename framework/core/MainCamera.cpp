// The scene's main camera as the framework sees it: the renderer's main camera, unless a test
// or tool installed its own lookup.
#include "framework/core/ScreenCamera.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace Vornkit {

namespace {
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

// Each engine's: the lookup a test or tool installed, and the adapter over the renderer's camera.
struct CameraSlot {
    std::function<ScreenCamera*()> lookup;
    EngineCamera adapter;
};
CameraSlot& cameraSlot() {
    return engine::Engine::current().get<CameraSlot>();
}
std::function<ScreenCamera*()>& cameraLookup() {
    return cameraSlot().lookup;
}
} // namespace

ScreenCamera* ScreenCamera::Main() {
    if (cameraLookup()) return cameraLookup()();
    EngineCamera& adapter = cameraSlot().adapter;
    adapter.camera = engine::Camera::main();
    return adapter.camera.get() ? &adapter : nullptr;
}

void ScreenCamera::SetMainCameraLookup(std::function<ScreenCamera*()> lookup) {
    cameraLookup() = std::move(lookup);
}

} // namespace Vornkit
