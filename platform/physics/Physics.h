#pragma once
// World-wide physics settings and queries: gravity, the 32-layer collision matrix, ignored
// collider pairs, ray casts, sphere casts and sphere overlaps. The simulation itself steps once
// per fixed step of the frame loop; nothing here needs to be called to make it run.
#include "platform/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class StateHasher;
class Transform;

// How a force, torque or explosion is applied.
enum class ForceMode {
    Force,          // newtons, integrated over the step (depends on mass)
    Acceleration,   // metres per second squared, integrated over the step (ignores mass)
    Impulse,        // newton seconds, applied at once (depends on mass)
    VelocityChange, // metres per second, applied at once (ignores mass)
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    Ignore,  // triggers are not hit
    Collide, // triggers are hit like solid colliders
};

// One hit of a ray or sphere cast.
struct RaycastHit {
    Collider* collider = nullptr;   // the collider hit
    Rigidbody* rigidbody = nullptr; // the body the collider belongs to, or null for static colliders
    Vec3 point{0};                  // world point of the hit (for sphere casts: the touching point)
    Vec3 normal{0};                 // surface normal at the hit, pointing back towards the caster
    float distance = 0;             // distance along the ray (sphere casts: distance the centre travelled)
    Transform* transform() const;   // the hit collider's transform
};

// Layer masks are bit sets of layers 0..31 (bit n set: layer n counts).
namespace LayerMask {
inline constexpr int kEverything = -1;
inline constexpr int kNothing = 0;
// The mask with only `layer` set (0 for layers outside 0..31).
constexpr int layer(int layer) {
    return layer >= 0 && layer < 32 ? int(1u << layer) : 0;
}
} // namespace LayerMask

class Physics {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDefaultRaycastLayers = LayerMask::kEverything;

    static Vec3 gravity();
    static void setGravity(Vec3 gravity);

    // The collision matrix: colliders on layers a and b touch unless ignored here. Symmetric;
    // layers outside 0..31 are reported and ignored.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    // Ignores (or restores) contacts between two colliders, whatever their layers. Switchable at
    // any time; forgotten when either collider is destroyed.
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool getIgnoreCollision(const Collider& a, const Collider& b);
    // What the ignored pairs take up: the pairs, and the colliders holding a list of partners.
    // For checking that nothing is left behind by colliders that went away.
    struct IgnoreRecords {
        std::size_t pairs = 0, holders = 0;
        bool operator==(const IgnoreRecords&) const = default;
    };
    static IgnoreRecords ignoreRecords();

    // Closest hit along a ray from `origin` in `direction` within maxDistance.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e30f,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit>
    raycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Sweeps a sphere of `radius` from `origin` along `direction`; the first collider it touches.
    // Colliders that already overlap the sphere at the start are not reported.
    static bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = 1e30f, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider touching or inside the sphere, in a stable order (creation order).
    static std::vector<Collider*>
    overlapSphere(Vec3 centre, float radius, int layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Moves every body whose transform code has changed, so queries see it before the next step.
    static void syncTransforms();
    // Starts a new physics world when nothing is left in the old one (after a scene load), so
    // that the simulation from here on does not depend on what came before: Bullet's broadphase
    // keeps the shape of its tree and the order of its pairs from everything it held. Gravity and
    // the layer matrix stay. False (and nothing changes) while a collider, body or joint lives.
    static bool startAfresh();
    // Number of simulation steps taken since the physics world was created.
    static long long stepCount();
    // Adds the pose and velocities of every rigid body to a state hash (nothing without a world).
    static void addStateTo(StateHasher& hash);
};

} // namespace engine
