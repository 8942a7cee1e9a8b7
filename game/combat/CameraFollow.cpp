#include "game/combat/CameraFollow.h"

#include "game/combat/FightReferee.h"
#include "game/combat/FighterController.h"
#include "game/combat/HitControllerUnit.h"
#include "game/combat/Redirector.h"
#include "game/combat/SlowmoController.h"
#include "platform/physics/DownwardRays.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cmath>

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

// The followed body while it stands; its hip while it is down, since a knocked-down body waits
// where the fall began while its ragdoll slides on.
engine::Vec3 CameraFollow::followedPoint(const engine::Transform& t) const {
    if (Redirector* r = t.gameObject().getComponentInParent<Redirector>())
        if (HitControllerUnit* h = r->hitController.get(); h && h->IsDead())
            if (engine::Transform* hip = h->rootBone()) return hip->position();
    return t.position();
}

// The camera looks along +z from behind the player, so the arena's near edge is the first point
// behind the followed body without floor under it. Once that edge comes within reach it is kept
// well above the bottom of the picture (where the joystick sits): the camera draws back so that
// the edge lies on the ray a third of the way from the picture's centre to its bottom. Returns
// the camera's largest depth (z) for that, or no limit when the edge is far.
float CameraFollow::nearEdgeLimit(engine::Vec3 at) const {
    constexpr float kNoLimit = 1e30f;
    constexpr float kStep = 0.25f, kWatch = 3.f, kFade = 1.f; // metres
    FightReferee* referee = FightReferee::current();
    if (!referee || referee->floorMask == 0) return kNoLimit;
    float edge = -1;
    const float top = at.y + 1.f;
    const engine::DownwardRays floor({at.x, top, at.z - kWatch}, {at.x, top, at.z - kStep}, 3.f,
                                     referee->floorMask);
    for (float d = kStep; d <= kWatch; d += kStep) {
        if (!floor.hits({at.x, top, at.z - d})) {
            edge = d;
            break;
        }
    }
    if (edge < 0) return kNoLimit;
    const float rayDown =
        glm::radians(static_cast<float>(nearCameraAngle) + float(cameraFirstField) * 0.5f / 3.f);
    const float reach = nearofset.y / std::tan(rayDown); // from the camera to where that ray meets the floor
    const float needed = std::max(0.f, edge + reach + nearofset.z);     // further back than usual
    const float weight = std::clamp((kWatch - edge) / kFade, 0.f, 1.f); // fades in as the edge nears
    return at.z + nearofset.z - needed * weight;
}

void CameraFollow::follow() {
    FightReferee* m = FightReferee::current();
    if (m && m->isLost) {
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
            engine::Vec3 at = followedPoint(*t);
            p.x = blend(p.x, at.x, 3.f * dt);
            p.z = blend(p.z, std::min(at.z + nearofset.z, nearEdgeLimit(at)), 3.f * udt);
        }
        p.y = nearofset.y;
        transform().setPosition(p);
        if (engine::Camera* c = cam.get()) {
            bool slowed = engine::Time::timeScale() < 0.9f && !SlowmoController::isDisable;
            float goal = static_cast<float>(slowed ? cameraSecondField : cameraFirstField);
            c->fieldOfView = blend(c->fieldOfView, goal, (slowed ? 10.f : 3.f) * udt);
        }
        return;
    }
    tilt(farCameraAngle);
    if (t) p.x = blend(p.x, followedPoint(*t).x, 3.f * udt);
    p.y = offset.y;
    p.z = offset.z;
    transform().setPosition(p);
}
