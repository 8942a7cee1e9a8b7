#pragma once
// What a contact callback receives: the other side of the contact and where they touch.
#include "platform/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point of a contact, seen from the object that receives the callback.
struct ContactPoint {
    Vec3 point{0};                     // world position of the point (midway between the surfaces)
    Vec3 normal{0};                    // unit normal pointing from the other collider towards this one
    float separation = 0;              // distance between the surfaces; negative when they overlap
    Collider* thisCollider = nullptr;  // the receiver's collider
    Collider* otherCollider = nullptr; // the other object's collider
};

// A contact as delivered to onCollisionEnter / Stay / Exit of both objects' components.
// Pointers are valid during the callback only; keep Refs to hold on to them.
struct Collision {
    std::vector<ContactPoint> contacts; // empty in onCollisionExit
    Vec3 relativeVelocity{0};           // other's velocity minus this one's, at the first contact
    Vec3 impulse{0};                    // total impulse of the solver on this object this step
    Collider* thisCollider = nullptr;   // the receiver's collider
    Collider* collider = nullptr;       // the other collider
    Rigidbody* rigidbody = nullptr;     // the other collider's body (null for a static collider)
    GameObject* gameObject = nullptr;   // the other collider's object
    Transform* transform = nullptr;     // the other collider's transform

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The first contact's normal, or zero without contacts.
    Vec3 normal() const { return contacts.empty() ? Vec3(0) : contacts.front().normal; }
};

} // namespace engine
