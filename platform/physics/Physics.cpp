/*
 * Static calls are turned into calls on the current engine's PhysicsWorld, and no state is kept
 * here. Most go through PhysicsWorld::instance(), so even a plain getter can create the world or
 * replace one that a reset has marked stale. Arguments are checked here where the world takes them
 * as they are: layer numbers and gravity are rejected with a warning before they reach it. The ray
 * casts share one world function and differ in the output pointer they hand over.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::PhysicsWorld;

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

namespace {
// The layer becomes a shift count and an array index in PhysicsWorld::setLayersCollide, so a value
// such as 32 or -1 must be stopped before it gets there.
bool validLayer(int layer, const char* operation) {
    if (layer >= 0 && layer < Physics::kLayerCount) return true;
    log::warning(std::string("Physics.") + operation + ": layer " + std::to_string(layer) +
                 " is outside 0..31; ignored");
    return false;
}
bool triggersHit(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide;
}
} // namespace

bool Physics::startAfresh() {
    return PhysicsWorld::startAfresh();
}

Vec3 Physics::gravity() {
    return PhysicsWorld::instance().gravity();
}

void Physics::setGravity(Vec3 gravity) {
    // A NaN or infinite vector would be copied to the bodies and spoil their velocities at the
    // next step.
    if (!math::isFinite(gravity)) {
        log::warning("Physics.setGravity: gravity is not finite; ignored");
        return;
    }
    PhysicsWorld::instance().setGravity(gravity);
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The test stops at the first bad layer, so two bad layers give one warning.
    if (!validLayer(layerA, "ignoreLayerCollision") || !validLayer(layerB, "ignoreLayerCollision")) return;
    PhysicsWorld::instance().setLayersCollide(layerA, layerB, !ignore);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
    if (!validLayer(layerA, "getIgnoreLayerCollision") || !validLayer(layerB, "getIgnoreLayerCollision"))
        return false;
    // The world stores which layers do collide, hence the negation here and in
    // ignoreLayerCollision. A bad layer answers false, which reads as not ignored.
    return !PhysicsWorld::instance().layersCollide(layerA, layerB);
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsWorld::instance().setIgnore(a, b, ignore);
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) {
    return PhysicsWorld::instance().ignored(a, b);
}

Physics::IgnoreRecords Physics::ignoreRecords() {
    const PhysicsWorld& w = PhysicsWorld::instance();
    return {w.ignoredPairCount(), w.ignoringColliderCount()};
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::instance().raycast(origin, direction, maxDistance, layerMask, triggersHit(triggers),
                                            &hit, nullptr);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // With both outputs null, just the yes or no answer comes back.
    return PhysicsWorld::instance().raycast(origin, direction, maxDistance, layerMask, triggersHit(triggers),
                                            nullptr, nullptr);
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // The return value is dropped because an empty list already says that nothing was hit.
    PhysicsWorld::instance().raycast(origin, direction, maxDistance, layerMask, triggersHit(triggers),
                                     nullptr, &hits);
    return hits;
}

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::instance().sphereCast(origin, radius, direction, maxDistance, layerMask,
                                               triggersHit(triggers), hit);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 centre, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::instance().overlapSphere(centre, radius, layerMask, triggersHit(triggers));
}

void Physics::syncTransforms() {
    PhysicsWorld::instance().syncFromTransforms();
}

long long Physics::stepCount() {
    return PhysicsWorld::instance().stepCount();
}

} // namespace engine
