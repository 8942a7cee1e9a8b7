// The physics part of the state hash: every body that lives in the Bullet world, read straight
// from the solver's own numbers so that nothing cached or interpolated hides a difference.
#include "platform/core/StateHash.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace physics_detail {
namespace {

void addVector(StateHasher& hash, const btVector3& v) {
    hash.add(static_cast<float>(v.x()));
    hash.add(static_cast<float>(v.y()));
    hash.add(static_cast<float>(v.z()));
}

} // namespace

void PhysicsWorld::addStateTo(StateHasher& hash) const {
    std::uint64_t bodies = 0;
    for (const Proxy* p : proxies_) {
        if (p->kind != ProxyKind::Body || !p->inWorld) continue;
        const btRigidBody* rb = p->rigid();
        if (!rb) continue;
        ++bodies;
        hash.add(static_cast<std::uint64_t>(p->serial));
        const btTransform& pose = rb->getWorldTransform();
        addVector(hash, pose.getOrigin());
        const btQuaternion q = pose.getRotation();
        hash.add(static_cast<float>(q.x()));
        hash.add(static_cast<float>(q.y()));
        hash.add(static_cast<float>(q.z()));
        hash.add(static_cast<float>(q.w()));
        addVector(hash, rb->getLinearVelocity());
        addVector(hash, rb->getAngularVelocity());
    }
    hash.add(bodies);
    hash.add(static_cast<std::int64_t>(steps_));
}

} // namespace physics_detail

void Physics::addStateTo(StateHasher& hash) {
    if (const physics_detail::PhysicsWorld* world = physics_detail::PhysicsWorld::existing())
        world->addStateTo(hash);
}

} // namespace engine
