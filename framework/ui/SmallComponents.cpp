/*
 * Implements small, independent behaviours that act on their own object through the component
 * callbacks. Setup happens in awake, start or onEnable, and the per-frame ones carry on in update
 * or lateUpdate. The two rotation components share rotateIn, which applies an angle in the
 * object's own space or the world's.
 */
#include "framework/ui/SmallComponents.h"

#include "framework/core/PoolExtensionMethods.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"

namespace Vornkit {

void rotateIn(engine::Transform& t, engine::Vec3 degrees, Space space) {
    if (space == Space::Self)
        t.rotate(degrees);
    else
        t.setRotation(engine::math::euler(degrees) * t.rotation());
}

// The label is looked up on the same object; without one, update still measures but shows nothing.
void FPSDisplay::start() {
    TextLabel = getComponent<engine::Text>();
}

void FPSDisplay::update() {
    // The update that shows the result adds neither its time nor itself to the count, so the two
    // stay matched. With 0.3-second frames, two updates reach 0.6 and the third shows 2 / 0.6 = 3
    // FPS. MeasureInterval must be above 0, or the division could run with no time measured.
    if (ElapsedTime < MeasureInterval) {
        ElapsedTime += engine::Time::unscaledDeltaTime();
        ++FramesCount;
        return;
    }
    // The small allowance keeps summed frame times (0.05 ten times is a hair over 0.5) from
    // showing 19 at a steady 20 frames per second.
    const int fps = static_cast<int>(static_cast<float>(FramesCount) / ElapsedTime + 1e-3f);
    if (engine::Text* label = TextLabel.get()) {
        label->setText(std::to_string(fps) + " FPS");
        if (fps >= 25)
            label->color = {0.f, 1.f, 0.f, 1.f};
        else if (fps >= 15)
            label->color = {1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
        else
            label->color = {1.f, 0.f, 0.f, 1.f};
    }
    ElapsedTime = 0.f;
    FramesCount = 0;
}

void CameraToggle::awake() {
    CamComp = getComponent<engine::Camera>();
}

void CameraToggle::start() {
    // The first test matters when there is no camera at all: two null pointers would compare equal
    // and leave the object active.
    gameObject().setActive(CamComp && CamComp.get() == engine::Camera::main());
}

void DisableAfterPlay::onEnable() {
    // The engine's particle systems play at normal speed, so the simulation speed is 1.
    if (engine::ParticleSystem* ps = PS.get())
        invoke("AfterPlay", ps->duration + Delay, [this] { AfterPlay(); });
}

void DisableAfterPlay::onDisable() {
    // An object switched off early and then reused would otherwise be hidden by the call left from
    // its previous run.
    cancelInvoke();
}

void DisableAfterPlay::AfterPlay() {
    if (bDestroy)
        PoolExtensionMethods::PoolDestroy(&gameObject());
    else
        gameObject().setActive(false);
}

void Rotate::start() {
    // A zero speed disables the component to save the updates, so setting RotateSpeed later also
    // needs it enabled again.
    if (RotateSpeed == engine::Vec3(0.f)) setEnabled(false);
}

void Rotate::update() {
    const float dt = ignoreTimescale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    rotateIn(transform(), RotateSpeed * dt, Space);
}

// Each axis draws its own angle: 30 gives 0 to 30, or -30 to 30 with bUseNegativesInRandom.
void RotateOnStart::start() {
    engine::Vec3 a = Angles;
    if (bRandomBetween)
        for (int i = 0; i < 3; ++i)
            a[i] = engine::Random::range(bUseNegativesInRandom ? -Angles[i] : 0.f, Angles[i]);
    rotateIn(transform(), a, Space);
}

void FaceToCamera::onEnable() {
    // The camera is taken once per enable; a later change of main camera is not followed until the
    // object is enabled again.
    FaceToMe = engine::Camera::main();
}

void FaceToCamera::lateUpdate() {
    engine::Camera* cam = FaceToMe.get();
    if (!cam) return;
    const engine::Quat r = cam->transform().rotation();
    // Aims along the camera's forward direction and not at its position, so objects across the
    // screen all stay parallel to the view.
    transform().lookAt(transform().position() + r * engine::math::kForward, r * engine::math::kUp);
}

} // namespace Vornkit
