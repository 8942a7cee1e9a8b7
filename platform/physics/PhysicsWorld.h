#pragma once
// Internal to platform/physics: the Bullet world behind the components. Included only by this
// folder's .cpp files; nothing outside platform/physics may include it.
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SlotList.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/SweptDynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
class StateHasher;
}

namespace engine::physics_detail {

inline btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform bt(Vec3 p, Quat q) {
    return btTransform(bt(q), bt(p));
}

// What one Bullet collision object stands for.
enum class ProxyKind {
    Body,    // a Rigidbody with its solid colliders (one shape, or a compound of several)
    Static,  // one solid collider without a body
    Trigger, // one trigger collider (moving with its body, if it has one)
};

struct JointLink;

struct Proxy {
    ProxyKind kind = ProxyKind::Static;
    Rigidbody* body = nullptr;        // Body: the owner; Trigger: the body it moves with (or null)
    std::vector<Collider*> colliders; // Body: its solid colliders by serial; else the one collider
    Transform* transform = nullptr;   // the transform the pose is read from and written to
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;                 // the shape in use
    std::vector<std::unique_ptr<btCollisionShape>> children; // compound children
    bool compound = false;  // the shape is a compound: contact indices name the collider
    bool hasShape = false;  // false for a body without colliders: it touches nothing
    bool shapeDirty = true; // colliders changed: rebuild before the next step
    bool inWorld = false;
    std::uint64_t signature = 0; // transform versions along the parent chain when last synced
    int cachedLayer = 0;         // layer and motion, refreshed before each step for the pair filter
    bool cachedDynamic = false;
    int depth = 0; // parents above the transform (parents are written first)
    unsigned long long serial = 0;
    std::size_t slot = 0;               // in the world's proxy list
    std::vector<Proxy*> riders;         // Body: trigger proxies moving with it, in creation order
    std::vector<JointLink*> jointLinks; // Body: built joints holding it
    Vec3 offsetPosition{0};             // Static/Trigger: the collider's centre and shape rotation
    Quat offsetRotation = math::identity();
    Vec3 previousPosition{0}, currentPosition{0}; // for rendering between steps
    Quat previousRotation = math::identity(), currentRotation = math::identity();
    btTransform lastGood;                                    // last finite pose
    btVector3 linearBefore{0, 0, 0}, angularBefore{0, 0, 0}; // velocities before the step, for contacts
    bool hasMove = false;                                    // movePosition / moveRotation pending
    // Continuous detection (SweptDynamicsWorld): points in the body's frame swept as spheres of
    // sweepRadius when one of them would move further than twice that in a step; none: off.
    std::vector<btVector3> sweepPoints;
    float sweepRadius = 0;
    float sweepReach = 0; // the farthest sweep point from the body's origin
    Vec3 movePosition{0};
    Quat moveRotation = math::identity();
    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
    // The collider a contact or hit on child `index` belongs to.
    Collider* colliderAt(int index) const {
        if (colliders.empty()) return nullptr;
        if (compound && index >= 0 && index < static_cast<int>(colliders.size()))
            return colliders[std::size_t(index)];
        return colliders.front();
    }
    int layer() const;
};

// The proxy a Bullet object stands for (null for objects that are not ours).
inline Proxy* proxyFor(const btCollisionObject* o) {
    return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}

// Whether a query with this layer mask and trigger choice counts a hit on the collider.
bool acceptCollider(const Collider* c, int mask, bool triggers);
// Whether a query may hit anything of this Bullet object: checked before Bullet tests its shape,
// so that a ray meant for the floor skips the narrow test against every bone it passes (a hit on
// a collider outside the mask would be dropped anyway).
bool proxyQueryable(const btBroadphaseProxy* proxy, int mask, bool triggers);

inline bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

inline bool finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return finite(t.getOrigin()) && finite(m[0]) && finite(m[1]) && finite(m[2]);
}

inline bool isKinematic(const Proxy& p) {
    return p.kind == ProxyKind::Body && (p.body->isKinematic() || p.body->isFrozenByError());
}

inline bool isDynamic(const Proxy& p) {
    return p.kind == ProxyKind::Body && !isKinematic(p);
}

// Rotation taking +Z (hinges) or +X (cone twists) onto the given axes, for a joint's frame.
btMatrix3x3 jointBasis(Vec3 primary, Vec3 secondaryHint, int primaryColumn);

struct JointLink {
    Joint* joint = nullptr;
    std::size_t slot = 0;      // in the world's joint list
    unsigned long long id = 0; // the order joints registered in
    Proxy* a = nullptr;
    Proxy* b = nullptr;                            // null: the world
    std::unique_ptr<btTypedConstraint> constraint; // null for springs (applied as forces)
    SpringJoint* spring = nullptr;                 // the joint, when it is a spring that is built
    btJointFeedback feedback;                      // the constraint's force on body A, each step
    bool collisionOff = false;                     // a spring switched off contacts between its bodies
    bool dirty = true;
    bool warned = false;
    bool framesKnown = false; // frames are kept so a rebuilt joint keeps its rest pose
    btTransform frameA, frameB;
};

enum class EventKind { Enter, Stay, Exit, TriggerEnter, TriggerExit };

// One touching point found in the manifolds, before grouping by collider pair.
struct ContactEntry {
    unsigned long long sa, sb;
    Collider* a;
    Collider* b;
    bool aIs0;
    const btManifoldPoint* point;
    btPersistentManifold* manifold;
    std::size_t order; // found order, so points of one pair keep it when sorted
};

// One collider pair in contact this step (a < b by serial).
struct PairContact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    int firstPoint = 0; // range in the step's point list
    int pointCount = 0;
    btPersistentManifold* manifold = nullptr; // first manifold, for velocities
    bool aIsBody0 = true;
};

// A contact event waiting to be delivered after the step.
struct PendingEvent {
    EventKind kind;
    Ref<Collider> a, b;
    int contact; // index into the step's pair contacts, or -1
};
// The event lists of one delivery, kept for the next step.
struct DeliveryLists {
    std::vector<PendingEvent> enters, stays, exits;
    std::vector<PairContact> contacts;
};

struct TrackedPair {
    unsigned long long sa = 0, sb = 0; // serials
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    bool operator<(const TrackedPair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
};
// A trigger pair held while its collider is switched off inside the trigger.
struct SuspendedPair {
    TrackedPair pair;
    Ref<Collider> a, b;
};

class PhysicsWorld {
  public:
    // The world of the current scene, created on first use (and afresh after World::reset()).
    static PhysicsWorld& instance();
    // The world if one exists (never creates one).
    static PhysicsWorld* existing();
    PhysicsWorld();
    ~PhysicsWorld();

    // --- registration from the components ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void bodySettingsChanged(Rigidbody& rb);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void jointChanged(Joint& j, bool reframe);
    JointLink* linkOf(const Joint& j) const { return j.link_.joint; }
    // Moves a body at once, transform included.
    void teleport(Proxy& p, Vec3 position, Quat rotation);

    // Builds whatever registration left pending (bodies, shapes, joints).
    void flush();
    // A body asked to be moved during the next step.
    void moveRequested() { movesPending_ = true; }
    // Picks up transforms that code moved.
    void syncFromTransforms();
    // One fixed step: sync, springs, simulate, write poses, deliver events.
    void step();
    // The live Bullet body of a Rigidbody (after flush), or null.
    Proxy* proxyOf(const Rigidbody& rb);

    // --- settings and queries ---
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    bool layersCollide(int a, int b) const { return (layerMask_[a] >> b) & 1u; }
    void setLayersCollide(int a, int b, bool collide);
    void setIgnore(Collider& a, Collider& b, bool ignore);
    bool ignored(const Collider& a, const Collider& b) const;
    // Drops every ignored pair of a collider that is going away (enabled or not).
    void forgetIgnores(Collider& c);
    // Ignored pairs held, and colliders holding some (each pair counts at both ends).
    std::size_t ignoredPairCount() const { return ignoredPairs_; }
    std::size_t ignoringColliderCount() const { return ignoringColliders_.size(); }
    // Two bits picked by a collider's serial, for Collider::Link::ignoreBits.
    static std::uint64_t ignoreBitsOf(unsigned long long serial) {
        const unsigned long long h = serial * 0x9E3779B97F4A7C15ull;
        return (1ull << (h >> 58)) | (1ull << ((h >> 52) & 63u));
    }
    // True when some collider of one is ignored against some collider of the other.
    bool proxiesIgnored(const Proxy& a, const Proxy& b) const;
    bool raycast(Vec3 origin, Vec3 dir, float maxDistance, int mask, bool triggers, RaycastHit* closest,
                 std::vector<RaycastHit>* all);
    bool sphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, int mask, bool triggers,
                    RaycastHit& hit);
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, int mask, bool triggers);
    long long stepCount() const { return steps_; }
    // Adds every live rigid body's position, rotation and velocities, in creation order.
    void addStateTo(StateHasher& hash) const;
    // How far rendering is between the last two steps (0..1).
    float interpolationFactor() const;
    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }

    // True between World::reset() and the next use (nothing may be delivered then).
    static bool resetPending();
    // Replaces an empty world (no collider, body or joint left) by a new one with the same
    // gravity and layer matrix; false when something still lives in it.
    static bool startAfresh();
    // Used by the Bullet callbacks.
    bool pairAllowed(const Proxy& a, const Proxy& b) const;
    // A proxy's layer and whether it pushes or senses (dynamic or a trigger), packed into one
    // word, as refreshed before each step; kept on its Bullet object for the near callback.
    static int filterWord(const Proxy& p) {
        const bool acts = p.kind == ProxyKind::Trigger || p.cachedDynamic;
        return p.cachedLayer | (acts ? kFilterActs : 0);
    }
    // Two filter words may touch: one of them pushes or senses, and their layers collide.
    bool filterWordsAllowed(int a, int b) const {
        return ((a | b) & kFilterActs) && layersCollide(a & kFilterLayer, b & kFilterLayer);
    }
    static bool broadphaseAllowed(const Proxy& a, const Proxy& b);

  private:
    static constexpr int kFilterLayer = 31, kFilterActs = 32;
    void bind(Collider& c);
    void unbind(Collider& c);
    Rigidbody* owningBody(const Collider& c) const;
    // The registered colliders on t and below it.
    static void collectColliders(const Transform& t, std::vector<Collider*>& out);
    Proxy* createProxy(ProxyKind kind, Transform& t);
    void destroyProxy(Proxy* p);
    void rebuildBody(Proxy& p);
    void buildSingle(Proxy& p);
    void applyBodySettings(Proxy& p);
    void addToWorld(Proxy& p);
    void removeFromWorld(Proxy& p);
    void buildJoint(JointLink& link);
    void dropConstraint(JointLink& link);
    // Drops the joints holding a body's proxy, in registration order, to be rebuilt.
    void dropJointsOf(Proxy& p);
    void applySprings();
    void checkJointBreaks(std::vector<Ref<Joint>>& broken);
    static bool sane(const btRigidBody& b);
    void freeze(Proxy& p);
    void writePoses();
    void writePose(Transform& t, Vec3 position, Quat rotation);
    void refreshFilterCache();
    void collectContacts();
    void deliverEvents();
    void endPairsOf(const Collider& c);
    void suspendTriggerPairsOf(const Collider& c);
    void resumeTriggerPairsOf(const Collider& c);
    void dropPartner(Collider& c, unsigned long long partner);
    void deliver(Collider& a, Collider& b, EventKind kind, const PairContact* contact);
    void deliverToObject(GameObject& receiver, Collider& other, EventKind kind, const Collision* col);
    Vec3 pointVelocity(Collider& c, Vec3 p) const;
    std::uint64_t chainSignature(const Transform& t) const;
    btTransform poseOf(const Proxy& p) const;
    void fillCollision(Collision& out, Collider& own, Collider& other, const PairContact* pc, bool forA);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SweptDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    SlotList<Proxy> proxies_;                 // creation order
    std::unordered_set<Collider*> colliders_; // registered (enabled) colliders
    std::unordered_set<Rigidbody*> bodies_;   // registered (enabled) bodies
    SlotList<JointLink> joints_;              // registration order; owned
    unsigned long long nextJointId_ = 0;
    bool allJointsDirty_ = false; // a body came: every joint is rebuilt at the next flush
    std::vector<Collider*> dirtyColliders_;
    bool shapesDirty_ = false;            // some body proxy has shapeDirty set
    std::uint64_t syncedChanges_ = ~0ull; // Transform::changeCount() after the last sync
    bool movesPending_ = false;           // a body has a movePosition / moveRotation pending
    bool jointsDirty_ = false;
    unsigned long long nextProxySerial_ = 1;
    unsigned long long colliderOrder_ = 0;

    Vec3 gravity_{0, -9.81f, 0};
    unsigned layerMask_[Physics::kLayerCount];
    // Ignored pairs: each collider lists its partners' serials (Collider::Link::ignoring); the
    // colliders that list some, by serial, so a partner going away is struck from their lists.
    std::size_t ignoredPairs_ = 0;
    std::unordered_map<unsigned long long, Collider*> ignoringColliders_;

    std::vector<TrackedPair> previous_; // pairs in contact after the last step, sorted
    std::vector<TrackedPair> current_;
    // Triggers a collider was inside when the game switched it off: no exit while it is off, and
    // back among the touching pairs when it is on again (an exit follows only if it has left).
    std::vector<SuspendedPair> suspended_;
    std::vector<PairContact> contacts_; // this step's pairs with their points
    std::vector<ContactPoint> points_;  // points of contacts_, as seen from collider a
    std::vector<float> impulses_;       // solver impulse of each point
    std::vector<ContactEntry> entries_;
    std::vector<std::unique_ptr<DeliveryLists>> deliveryPool_; // by nesting depth
    std::size_t deliveryDepth_ = 0;
    std::vector<std::unique_ptr<Collision>> collisionPool_; // by nesting depth of deliver()
    std::size_t collisionDepth_ = 0;
    std::vector<Proxy*> writeOrder_; // bodies, parents before children
    bool writeOrderDirty_ = true;
    const Transform* poseParent_ = nullptr; // parent whose world pose is cached while writing poses
    std::uint64_t poseParentSignature_ = 0;
    Vec3 poseParentPosition_{0};
    Quat poseParentRotation_ = math::identity();
    bool poseParentUnscaled_ = false;

    long long steps_ = 0;
    double simulatedTime_ = 0;
    EventHandle stepHook_ = 0;
};

} // namespace engine::physics_detail
