/*
 * Answers DragRotateTag's hit test by casting a ray and comparing what it hits with the hero.
 */
#include "framework/ui/DragRotateTag.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace Vornkit {

bool raycastHeroWithPhysics(engine::Vec2 screen, engine::GameObject* hero) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !hero) return false;
    const engine::Ray ray = cam->screenPointToRay(screen);
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(ray.origin, ray.direction, hit)) return false;
    // Compares object identity, so a collider on a child of the hero does not count.
    return hit.collider && &hit.collider->gameObject() == hero;
}

} // namespace Vornkit
