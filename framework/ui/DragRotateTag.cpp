/*
 * Turns the model in two steps per frame: HoldCheck converts pointer movement into DeltaPos, and
 * ApplyRotation spends its x part on the rotation. PointerDown resets the samples and decides
 * whether the model was hit; PointerUp reports a tap if no drag began and ends the hold, after
 * which update lets the remaining spin fade.
 */
#include "framework/ui/DragRotateTag.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <cmath>

namespace Vornkit {

void DragRotateTag::awake() {
    Cam = engine::Camera::main();
}

void DragRotateTag::SetHeroVisual(engine::GameObject* GO) {
    HeroVisual = GO;
    if (!Cam) Cam = engine::Camera::main();
}

engine::Vec3 DragRotateTag::PointerWorldPoint() const {
    const engine::Vec2 screen = engine::Input::mousePosition();
    engine::Vec3 p = Cam ? Cam->screenToWorldPoint({screen.x, screen.y, 10.f}) : engine::Vec3(screen, 0.f);
    p.z = 0.f;
    return p;
}

void DragRotateTag::PointerDown() {
    if (bUseCanvasRaycaster) {
        bRaycastHit = bPointerDown = true;
    } else {
        auto test = RaycastHero ? RaycastHero.value() : raycastHeroWithPhysics;
        if (HeroVisual && test(engine::Input::mousePosition(), HeroVisual.get()))
            bRaycastHit = bPointerDown = true;
        else
            bRaycastHit = false;
    }
    // Zero in PrevMousePos marks that there is no sample yet; the first held frame stores one
    // instead of producing a jump.
    DeltaPos = PrevMousePos = engine::Vec3(0.f);
    ClickPos = PointerWorldPoint();
}

void DragRotateTag::PointerUp() {
    if (!bMoved && bPointerDown && OnPointerUpEvent) OnPointerUpEvent();
    bPointerDown = false;
}

void DragRotateTag::update() {
    HoldCheck();
    ApplyRotation();
}

void DragRotateTag::HoldCheck() {
    if (!bPointerDown) {
        bMoved = false;
        DeltaPos.x *= 0.9f; // the spin coasts out
        return;
    }
    const engine::Vec3 p = PointerWorldPoint();
    if (PrevMousePos == engine::Vec3(0.f)) {
        PrevMousePos = p;
        return;
    }
    // With RotationSpeed 10, a pointer moving 0.3 world units left gives DeltaPos.x = 1.
    DeltaPos = (PrevMousePos - p) * RotationSpeed / 3.f;
    PrevMousePos = p;
    if (bMoved) return;
    const engine::Vec3 d3 = ClickPos - p;
    // This is a squared distance, so ROTATE_THRESHOLD is compared with a square: at 2 the drag
    // starts beyond about 1.41 units.
    const float d = glm::dot(d3, d3);
    const float t = static_cast<float>(engine::Time::timeSinceLevelLoad());
    if (t - LastRotationTime > 2.f) {
        CumulativeDeltaPosX = 0.f;
    } else {
        CumulativeDeltaPosX += d;
        if (CumulativeDeltaPosX >= FastRotationThreshold) {
            EventOnFastRotation.invoke();
            CumulativeDeltaPosX = 0.f;
        }
    }
    bMoved = d > ROTATE_THRESHOLD;
    if (bMoved)
        LastRotationTime = t;
    else
        DeltaPos = engine::Vec3(0.f); // no turning before the drag passes the threshold
}

void DragRotateTag::ApplyRotation() {
    // A missed press, or a coast that has shrunk to almost nothing, clears DeltaPos.
    if (bRaycastHit && HeroVisual && std::abs(DeltaPos.x) > 1e-6f)
        HeroVisual->transform().rotate(DeltaPos.x * RotationAxis);
    else
        DeltaPos = engine::Vec3(0.f);
}

} // namespace Vornkit
