#pragma once
// Drag-to-rotate of a 3D model (a hero preview): a press on the model followed by a drag past a
// small threshold turns it; after release the spin coasts out; a quick series of drags raises
// EventOnFastRotation; a press without a drag counts as a tap (OnPointerUpEvent).
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

#include <functional>

namespace engine {
class Camera;
}

namespace Vornkit {

class DragRotateTag : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler {
  public:
    engine::Event<> EventOnFastRotation;
    engine::Ref<engine::Camera> Cam;
    engine::Ref<engine::GameObject> HeroVisual;
    engine::Vec3 RotationAxis{0.f, 1.f, 0.f};
    bool bUseCanvasRaycaster = false;
    engine::Vec3 PrevMousePos{0.f}, DeltaPos{0.f}, ClickPos{0.f};
    bool bRaycastHit = false, bMoved = false, bPointerDown = false;
    float ROTATE_THRESHOLD = 1.f;
    float RotationSpeed = 10.f;
    std::function<void()> OnPointerUpEvent;
    float CumulativeDeltaPosX = 0.f;
    float LastRotationTime = 0.f;
    float FastRotationThreshold = 3500.f;

    // Whether a press at a screen point hits the hero (default: a physics ray from the main camera).
    static inline engine::PerEngine<std::function<bool(engine::Vec2 screen, engine::GameObject* hero)>>
        RaycastHero;

    void SetHeroVisual(engine::GameObject* GO);
    // The pointer went down / up (the UI's pointer events call these).
    void PointerDown();
    void PointerUp();

    void awake() override;
    void update() override;
    void onPointerDown(engine::PointerEventData&) override { PointerDown(); }
    void onPointerUp(engine::PointerEventData&) override { PointerUp(); }

  private:
    engine::Vec3 PointerWorldPoint() const;
    void HoldCheck();
    void ApplyRotation();
};

// The default hero test: a physics ray through the screen point from the main camera.
bool raycastHeroWithPhysics(engine::Vec2 screen, engine::GameObject* hero);

} // namespace Vornkit
