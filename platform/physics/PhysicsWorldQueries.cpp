// The physics world's queries: ray casts, sphere casts and sphere overlaps with layer masks and
// the trigger choice.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine::physics_detail {

// Answers ray, moving-sphere and stationary-sphere queries by running Bullet's tests with local
// callback structs that turn raw results into colliders. Filtering has two stages: needsCollision
// admits an object if at least one of its colliders passes the layer mask and trigger choice, then
// addSingleResult tests the particular collider that was hit. Pending transform changes are pushed
// into the simulation before Bullet is asked; sphereCast gets this through its call to
// overlapSphere, whose result it also uses to leave out colliders touched at the start. Ties and
// overlap lists are ordered by collider serial, so results do not depend on Bullet's traversal
// order.
bool acceptCollider(const Collider* c, int mask, bool triggers) {
    if (!c) return false;
    if (c->isTrigger() && !triggers) return false;
    int layer = c->gameObject().layer();
    // The cast to unsigned keeps the shift from dragging in a sign bit when layer 31 is set. With
    // mask 5 (binary 101), layer 2 gives 5 >> 2 = 1 and passes, while layer 1 gives 2, whose low
    // bit is 0, and fails.
    return ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

// Coarse test for a whole object. One passing collider is enough, so an object with colliders on
// several layers can get through and still be hit on an unwanted one; the callbacks must therefore
// call acceptCollider again on the actual hit.
bool proxyQueryable(const btBroadphaseProxy* proxy, int mask, bool triggers) {
    Proxy* p = proxyFor(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p || !p->hasShape) return false;
    if (!triggers && p->kind == ProxyKind::Trigger) return false;
    return std::any_of(p->colliders.begin(), p->colliders.end(),
                       [&](const Collider* c) { return acceptCollider(c, mask, triggers); });
}

namespace {

// For a compound shape Bullet reports the child's index in m_triangleIndex; with no shape info the
// first index is used.
Collider* hitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    Proxy* p = proxyFor(o);
    if (!p) return nullptr;
    return p->colliderAt(info ? info->m_triangleIndex : 0);
}

} // namespace

// Runs in one of three modes: with `all` it gathers every accepted hit and leaves `closest`
// unwritten, with only `closest` it keeps the nearest, and with neither it just reports whether
// something was hit.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDistance, int mask, bool triggers,
                           RaycastHit* closest, std::vector<RaycastHit>* all) {
    struct Callback : btCollisionWorld::RayResultCallback {
        int mask = 0;
        bool triggers = false;
        Vec3 from{0}, dir{0};
        float length = 0;
        RaycastHit best;
        std::vector<RaycastHit>* all = nullptr;
        bool wantsClosest = true;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxyQueryable(proxy, mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Collider* c = hitCollider(r.m_collisionObject, r.m_localShapeInfo);
            if (!acceptCollider(c, mask, triggers)) return m_closestHitFraction;
            // Bullet does not report hits in order of distance, so a farther one must not replace
            // the best so far.
            if (!all && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            if (!all && !wantsClosest) {
                // Only whether anything is hit: a fraction of 0 ends the narrow tests of the rest.
                m_collisionObject = r.m_collisionObject;
                // hasHit() looks at m_collisionObject, so that must be set as well for the query
                // to return true.
                m_closestHitFraction = 0;
                return 0;
            }
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit;
            hit.collider = c;
            hit.rigidbody = c->attachedRigidbody();
            // The fraction runs over the clamped ray: 0.25 of a length of 10 is a distance of 2.5.
            hit.distance = r.m_hitFraction * length;
            hit.point = from + dir * hit.distance;
            hit.normal = math::normalizedOrZero(toVec(n));
            m_collisionObject = r.m_collisionObject;
            if (all) {
                all->push_back(hit);
                // Leaving the fraction unchanged keeps the ray at full length, so colliders behind
                // this one are still reported.
                return m_closestHitFraction;
            }
            best = hit;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };
    syncFromTransforms();
    Vec3 d = math::normalizedOrZero(dir);
    // Written as !(x > 0) so that NaN is refused along with zero and negative distances.
    if (d == Vec3(0) || !math::isFinite(origin) || !(maxDistance > 0)) return false;
    // An infinite distance passes the check above; the cap keeps the end point finite.
    float length = std::min(maxDistance, 1e6f);
    Callback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.from = origin;
    cb.dir = d;
    cb.length = length;
    cb.wantsClosest = closest != nullptr;
    std::vector<RaycastHit> found;
    if (all) cb.all = &found;
    dynamics_->rayTest(bt(origin), bt(origin + d * length), cb);
    if (all) {
        std::stable_sort(found.begin(), found.end(), [](const RaycastHit& x, const RaycastHit& y) {
            return x.distance != y.distance ? x.distance < y.distance
                                            : x.collider->serial() < y.collider->serial();
        });
        // One collider can be hit several times, for instance on different triangles. After the
        // sort its first entry is the nearest, and that one is kept.
        std::unordered_set<Collider*> seen;
        for (const RaycastHit& h : found)
            if (seen.insert(h.collider).second) all->push_back(h);
        return !all->empty();
    }
    if (!cb.hasHit()) return false;
    if (closest) *closest = cb.best;
    return true;
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, int mask, bool triggers,
                              RaycastHit& hit) {
    struct Callback : btCollisionWorld::ConvexResultCallback {
        int mask = 0;
        bool triggers = false;
        float length = 0;
        const std::vector<Collider*>* excluded = nullptr;
        RaycastHit best;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxyQueryable(proxy, mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            Collider* c = hitCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
            if (!acceptCollider(c, mask, triggers)) return m_closestHitFraction;
            // Colliders already touching the sphere at its start are skipped, so the sweep can go
            // on to what lies beyond them.
            if (std::find(excluded->begin(), excluded->end(), c) != excluded->end())
                return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            best.collider = c;
            best.rigidbody = c->attachedRigidbody();
            // How far the sphere's centre travels before contact, not the distance from the origin
            // to the contact point.
            best.distance = r.m_hitFraction * length;
            // Despite its name, Bullet gives this point in world space for convex sweeps, so it
            // needs no transform.
            best.point = toVec(r.m_hitPointLocal);
            best.normal = math::normalizedOrZero(toVec(n));
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };
    Vec3 d = math::normalizedOrZero(dir);
    if (d == Vec3(0) || !math::isFinite(origin) || !(maxDistance > 0) || !(radius > 0)) return false;
    float length = std::min(maxDistance, 1e6f);
    // Must come before the sweep: besides finding the colliders to exclude, this call brings the
    // simulation up to date with the transforms.
    std::vector<Collider*> excluded = overlapSphere(origin, radius, mask, triggers);
    btSphereShape sphere(radius);
    Callback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.length = length;
    cb.excluded = &excluded;
    btTransform from(btQuaternion::getIdentity(), bt(origin));
    btTransform to(btQuaternion::getIdentity(), bt(origin + d * length));
    dynamics_->convexSweepTest(&sphere, from, to, cb);
    // `hit` is left untouched when nothing is found.
    if (!cb.best.collider) return false;
    hit = cb.best;
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, int mask, bool triggers) {
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* query = nullptr;
        int mask = 0;
        bool triggers = false;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxyQueryable(proxy, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // The query sphere may arrive as either of the two objects, so the other is found by
            // comparing pointers.
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
            Proxy* p = proxyFor(other->getCollisionObject());
            // A positive distance means the surfaces are still apart; exact touching, at 0, counts
            // as overlap.
            if (!p || cp.getDistance() > 0) return 0;
            Collider* c = p->colliderAt(other->m_index);
            // Several contact points can name the same collider, which is listed once.
            if (acceptCollider(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
            return 0;
        }
    };
    syncFromTransforms();
    if (!math::isFinite(centre) || !(radius > 0)) return {};
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world; it only borrows the sphere, so both
    // must outlive contactTest.
    btCollisionObject object;
    object.setCollisionShape(&sphere);
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
    Callback cb;
    cb.query = &object;
    cb.mask = mask;
    cb.triggers = triggers;
    dynamics_->contactTest(&object, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* x, const Collider* y) { return x->serial() < y->serial(); });
    return cb.found;
}

} // namespace engine::physics_detail
