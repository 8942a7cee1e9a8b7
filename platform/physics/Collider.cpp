/*
 * Holds the settings shared by colliders and keeps the physics world in step with them. Enabling
 * registers the collider, disabling or destroying it takes it out, and a setter that accepts a new
 * value stores it before calling shapeChanged, so the world sees the new state. Apart from
 * enabling, these calls do nothing to the world when none exists.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <atomic>
#include <cmath>
#include <sstream>

namespace engine {

namespace {
// Colliders are numbered in the order each engine makes them.
struct SerialCounter {
    unsigned long long last = 0;
};
unsigned long long nextSerial() {
    return ++Engine::current().get<SerialCounter>().last;
}
} // namespace

using physics_detail::PhysicsWorld;

Collider::Collider() : serial_(nextSerial()) {}

// A copy gets its own serial and a default link, so it starts unregistered, with no proxy and no
// ignored pairs.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), friction_(other.friction_),
      bounciness_(other.bounciness_), center_(other.center_), serial_(nextSerial()) {}

Collider::~Collider() {
    PhysicsWorld* w = PhysicsWorld::existing();
    if (!w) return;
    if (link_.registered) w->removeCollider(*this);
    // A collider disabled before it was destroyed left the world without forgetting its pairs.
    w->forgetIgnores(*this);
}

void Collider::onEnable() {
    PhysicsWorld::instance().addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeCollider(*this);
}

void Collider::shapeChanged() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->colliderChanged(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    // Written as a negated comparison so that NaN is refused too; the old friction then stays.
    if (!(friction >= 0) || !std::isfinite(friction)) {
        warnBadValue("friction", friction, friction_);
        return;
    }
    friction_ = friction;
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    if (!std::isfinite(bounciness)) {
        warnBadValue("bounciness", bounciness, bounciness_);
        return;
    }
    float clamped = std::clamp(bounciness, 0.f, 1.f);
    // A finite value out of range is reported but still used at the nearest limit: 1.5 is stored
    // as 1, and -0.2 as 0.
    if (clamped != bounciness) warnBadValue("bounciness", bounciness, clamped);
    bounciness_ = clamped;
    shapeChanged();
}

void Collider::setCenter(Vec3 center) {
    if (!math::isFinite(center)) {
        log::warning(gameObject().name() + ": collider centre is not finite; ignored");
        return;
    }
    center_ = center;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once the world has linked a proxy, its body is the answer; the walk below serves colliders
    // without one, starting at their own object so that the nearest enabled body wins.
    if (link_.proxy) return link_.proxy->body;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::warnBadValue(const char* what, float value, float used) const {
    std::ostringstream text;
    text << gameObject().name() << ": collider " << what << " " << value << " is not valid; using " << used;
    log::warning(text.str());
}

} // namespace engine
