/*
 * Places the camera in the late update: over the fallen player when the referee reports a loss,
 * otherwise in the near or far view of the target. Each pass takes off the shake it added last
 * time, runs follow(), then adds the current shake and remembers it for the next pass.
 */
#include "game/combat/CameraFollow.h"

#include "game/combat/FightReferee.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/slowmoController.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <algorithm>

namespace {
float blend(float from, float to, float t) {
    // The clamp stops a long frame from overshooting: a factor of 1.5 lands on the goal.
    return from + (to - from) * std::clamp(t, 0.f, 1.f);
}
} // namespace

void CameraFollow::awake() {
    cam = getComponent<engine::Camera>();
}

void CameraFollow::tilt(int degrees) {
    transform().setRotation(engine::math::euler(static_cast<float>(degrees), 0, 0));
}

void CameraFollow::lateUpdate() {
    transform().setPosition(transform().position() - appliedShake_);
    follow();
    transform().setPosition(transform().position() + shakeOffset);
    appliedShake_ = shakeOffset;
}

void CameraFollow::follow() {
    FightReferee* m = FightReferee::current();
    if (m && m->isLost) {
        // The first body part is looked up once and kept; while a link is missing, the camera only
        // tilts and the lookup runs again next frame.
        if (!rootPlayer)
            if (FighterController* f = FighterController::Main.get())
                if (HitControllerUnit* h = f->hitController.get();
                    h && !h->hitBodyParts.empty() && h->hitBodyParts[0])
                    rootPlayer = &h->hitBodyParts[0]->transform();
        tilt(nearCameraAngle);
        if (engine::Transform* r = rootPlayer.get())
            transform().setPosition(r->position() + nearofset + engine::Vec3(0, 3, 0));
        return;
    }
    engine::Transform* t = target.get();
    engine::Vec3 p = transform().position();
    float dt = engine::Time::deltaTime(), udt = engine::Time::unscaledDeltaTime();
    if (nearCamera) {
        tilt(nearCameraAngle);
        if (t) {
            // Sideways easing runs on scaled time and depth easing on real time, so in slow motion
            // only the sideways follow slows down.
            p.x = blend(p.x, t->position().x, 3.f * dt);
            p.z = blend(p.z, t->position().z + nearofset.z, 3.f * udt);
        }
        p.y = nearofset.y;
        transform().setPosition(p);
        if (engine::Camera* c = cam.get()) {
            bool slowed = engine::Time::timeScale() < 0.9f && !slowmoController::isDisable;
            float goal = static_cast<float>(slowed ? cameraSecondField : cameraFirstField);
            // With the default fields, a slowed frame of 0.02 s moves 60 a fifth of the way to 50,
            // giving 58.
            c->fieldOfView = blend(c->fieldOfView, goal, (slowed ? 10.f : 3.f) * udt);
        }
        return;
    }
    tilt(farCameraAngle);
    if (t) p.x = blend(p.x, t->position().x, 3.f * udt);
    p.y = offset.y;
    p.z = offset.z;
    transform().setPosition(p);
}
