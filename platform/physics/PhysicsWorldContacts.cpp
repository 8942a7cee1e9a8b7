// The physics world's contact delivery: the touching pairs of this step are read from Bullet's
// manifolds, compared with the last step's, and handed out as enter, stay and exit callbacks.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// Solid pairs touch as soon as Bullet keeps a contact point for them (it starts pushing a few
// millimetres before the surfaces meet); a trigger is entered only once the shapes overlap.
constexpr float kTriggerTouchDistance = 0.f;

} // namespace

void PhysicsWorld::collectContacts() {
    entries_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        Proxy* p0 = proxyFor(m->getBody0());
        Proxy* p1 = proxyFor(m->getBody1());
        if (!p0 || !p1) continue;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = p0->colliderAt(pt.m_index0);
            Collider* c1 = p1->colliderAt(pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if ((c0->isTrigger() || c1->isTrigger()) && pt.getDistance() > kTriggerTouchDistance) continue;
            const bool aIs0 = c0->serial() < c1->serial();
            entries_.push_back({aIs0 ? c0->serial() : c1->serial(), aIs0 ? c1->serial() : c0->serial(),
                                aIs0 ? c0 : c1, aIs0 ? c1 : c0, aIs0, &pt, m, entries_.size()});
        }
    }
    // Points of one pair keep the order Bullet found them in (a stable sort, without its buffer).
    std::sort(entries_.begin(), entries_.end(), [](const ContactEntry& x, const ContactEntry& y) {
        if (x.sa != y.sa) return x.sa < y.sa;
        return x.sb != y.sb ? x.sb < y.sb : x.order < y.order;
    });
    contacts_.clear();
    points_.clear();
    impulses_.clear();
    current_.clear();
    for (std::size_t i = 0; i < entries_.size();) {
        std::size_t end = i;
        while (end < entries_.size() && entries_[end].sa == entries_[i].sa &&
               entries_[end].sb == entries_[i].sb)
            ++end;
        PairContact pc;
        pc.a = entries_[i].a;
        pc.b = entries_[i].b;
        pc.trigger = pc.a->isTrigger() || pc.b->isTrigger();
        pc.firstPoint = static_cast<int>(points_.size());
        pc.pointCount = static_cast<int>(end - i);
        for (std::size_t k = i; k < end; ++k) {
            const ContactEntry& e = entries_[k];
            const btManifoldPoint& pt = *e.point;
            ContactPoint cp;
            cp.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0; seen from a it points from b to a.
            Vec3 n = toVec(pt.m_normalWorldOnB);
            cp.normal = e.aIs0 ? n : -n;
            cp.separation = pt.getDistance();
            cp.thisCollider = pc.a;
            cp.otherCollider = pc.b;
            points_.push_back(cp);
            impulses_.push_back(pt.getAppliedImpulse());
        }
        contacts_.push_back(pc);
        current_.push_back({entries_[i].sa, entries_[i].sb, pc.a, pc.b, pc.trigger});
        i = end;
    }
}

Vec3 PhysicsWorld::pointVelocity(Collider& c, Vec3 point) const {
    Proxy* p = c.link_.proxy;
    if (!p || p->kind != ProxyKind::Body || !p->object) return Vec3(0);
    // Velocities from before the solver separated the two.
    btRigidBody* b = p->rigid();
    return toVec(p->linearBefore + p->angularBefore.cross(bt(point) - b->getCenterOfMassPosition()));
}

void PhysicsWorld::fillCollision(Collision& out, Collider& own, Collider& other, const PairContact* pc,
                                 bool forA) {
    out.contacts.clear();
    out.relativeVelocity = Vec3(0);
    out.impulse = Vec3(0);
    out.thisCollider = &own;
    out.collider = &other;
    out.rigidbody = other.attachedRigidbody();
    out.gameObject = &other.gameObject();
    out.transform = &other.transform();
    if (!pc) return;
    for (int k = pc->firstPoint; k < pc->firstPoint + pc->pointCount; ++k) {
        ContactPoint cp = points_[std::size_t(k)];
        if (!forA) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        out.impulse += cp.normal * impulses_[std::size_t(k)];
        out.contacts.push_back(cp);
    }
    if (!out.contacts.empty()) {
        Vec3 p = out.contacts.front().point;
        out.relativeVelocity = pointVelocity(other, p) - pointVelocity(own, p);
    }
}

void PhysicsWorld::deliverToObject(GameObject& receiver, Collider& other, EventKind kind,
                                   const Collision* col) {
    const auto& comps = receiver.components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled() || c->isBeingDestroyed()) continue;
        switch (kind) {
        case EventKind::Enter:
            c->onCollisionEnter(*col);
            break;
        case EventKind::Stay:
            c->onCollisionStay(*col);
            break;
        case EventKind::Exit:
            c->onCollisionExit(*col);
            break;
        case EventKind::TriggerEnter:
            c->onTriggerEnter(other);
            break;
        case EventKind::TriggerExit:
            c->onTriggerExit(other);
            break;
        }
    }
}

void PhysicsWorld::deliver(Collider& a, Collider& b, EventKind kind, const PairContact* pc) {
    if (resetPending()) return;
    Ref<Collider> refA(&a), refB(&b);
    // A callback may end pairs (and deliver more) before this returns: each depth has its own.
    if (collisionDepth_ == collisionPool_.size()) collisionPool_.push_back(std::make_unique<Collision>());
    Collision& col = *collisionPool_[collisionDepth_++];
    auto side = [&](Collider& own, Collider& other, bool forA) {
        const bool triggerEvent = kind == EventKind::TriggerEnter || kind == EventKind::TriggerExit;
        if (!triggerEvent) fillCollision(col, own, other, pc, forA);
        GameObject& first = own.gameObject();
        Rigidbody* rb = own.attachedRigidbody();
        GameObject* second = rb && &rb->gameObject() != &first ? &rb->gameObject() : nullptr;
        deliverToObject(first, other, kind, &col);
        if (second && refA && refB) deliverToObject(*second, other, kind, &col);
    };
    side(a, b, true);
    if (refA && refB) side(b, a, false);
    --collisionDepth_;
}

void PhysicsWorld::deliverEvents() {
    // The lists are kept from step to step (a nested step gets lists of its own), so a step
    // without new contacts allocates nothing.
    if (deliveryDepth_ == deliveryPool_.size()) deliveryPool_.push_back(std::make_unique<DeliveryLists>());
    DeliveryLists& lists = *deliveryPool_[deliveryDepth_++];
    std::vector<PendingEvent>& enters = lists.enters;
    std::vector<PendingEvent>& stays = lists.stays;
    std::vector<PendingEvent>& exits = lists.exits;
    enters.clear();
    stays.clear();
    exits.clear();
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            const TrackedPair& p = previous_[i++];
            exits.push_back({p.trigger ? EventKind::TriggerExit : EventKind::Exit, p.a, p.b, -1});
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            const TrackedPair& c = current_[j];
            enters.push_back({c.trigger ? EventKind::TriggerEnter : EventKind::Enter, c.a, c.b, int(j)});
            ++j;
        } else {
            const TrackedPair& c = current_[j];
            if (!c.trigger) stays.push_back({EventKind::Stay, c.a, c.b, int(j)});
            ++i;
            ++j;
        }
    }
    previous_ = current_;
    // contacts_ may be rebuilt by a nested step; keep this step's copies.
    std::vector<PairContact>& contacts = lists.contacts;
    contacts.assign(contacts_.begin(), contacts_.end());
    auto run = [&](std::vector<PendingEvent>& list) {
        for (PendingEvent& e : list) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b) continue;
            const bool exit = e.kind == EventKind::Exit || e.kind == EventKind::TriggerExit;
            // A collider switched off by an earlier callback has had its exit already.
            if (!exit && (!a->link_.registered || !b->link_.registered)) continue;
            deliver(*a, *b, e.kind, e.contact >= 0 ? &contacts[std::size_t(e.contact)] : nullptr);
        }
    };
    run(enters);
    run(stays);
    run(exits);
    // Drop the references, so the lists hold no colliders between steps.
    enters.clear();
    stays.clear();
    exits.clear();
    --deliveryDepth_;
}

void PhysicsWorld::endPairsOf(const Collider& c) {
    // A trigger that goes away ends the stay of the colliders switched off inside it.
    for (std::size_t i = 0; c.isTrigger() && i < suspended_.size();) {
        SuspendedPair s = suspended_[i];
        if (s.pair.a != &c && s.pair.b != &c) {
            ++i;
            continue;
        }
        suspended_.erase(suspended_.begin() + std::ptrdiff_t(i));
        if (Collider* a = s.a.get())
            if (Collider* b = s.b.get()) deliver(*a, *b, EventKind::TriggerExit, nullptr);
    }
    if (std::none_of(previous_.begin(), previous_.end(),
                     [&](const TrackedPair& p) { return p.a == &c || p.b == &c; }))
        return;
    std::vector<TrackedPair> ended;
    std::erase_if(previous_, [&](const TrackedPair& p) {
        if (p.a != &c && p.b != &c) return false;
        ended.push_back(p);
        return true;
    });
    for (const TrackedPair& p : ended)
        deliver(*p.a, *p.b, p.trigger ? EventKind::TriggerExit : EventKind::Exit, nullptr);
}

// A solid collider switched off (not destroyed) is still inside the triggers it touched: their
// pairs wait, without an exit, until it is switched on again.
void PhysicsWorld::suspendTriggerPairsOf(const Collider& c) {
    if (c.isTrigger()) return;
    std::erase_if(previous_, [&](const TrackedPair& p) {
        if (!p.trigger || (p.a != &c && p.b != &c)) return false;
        suspended_.push_back({p, Ref<Collider>(p.a), Ref<Collider>(p.b)});
        return true;
    });
}

// Switched on again: the waiting pairs count as touching since the last step, so the next step
// gives an exit if the collider has left the trigger meanwhile and nothing if it is still inside.
void PhysicsWorld::resumeTriggerPairsOf(const Collider& c) {
    std::erase_if(suspended_, [&](const SuspendedPair& s) {
        if (!s.a || !s.b) return true; // one of them is gone
        if (s.pair.a != &c && s.pair.b != &c) return false;
        previous_.insert(std::lower_bound(previous_.begin(), previous_.end(), s.pair), s.pair);
        return true;
    });
}

} // namespace engine::physics_detail
