// The physics world's joints: each Joint builds its own Bullet constraint between the bodies'
// proxies; springs push with forces every step; broken joints are reported after the step.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/SpringJoint.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

// Connects joints to the bodies' proxies, either through a Bullet constraint or, for springs,
// through forces. Adding or changing a joint only marks it, and buildJoint later finds the two
// bodies, fixes the anchor frames and sets up the connection; dropConstraint undoes that before a
// rebuild, a removal or a break. A spring that breaks in applySprings is just flagged there, and
// checkJointBreaks, run afterwards, takes down and collects broken joints of both kinds.
void PhysicsWorld::addJoint(Joint& j) {
    if (j.link_.registered) return;
    auto* link = new JointLink();
    link->joint = &j;
    link->id = ++nextJointId_;
    j.link_.registered = true;
    j.link_.joint = link;
    joints_.push_back(link);
    jointsDirty_ = true;
}

void PhysicsWorld::removeJoint(Joint& j) {
    if (!j.link_.registered) return;
    j.link_.registered = false;
    if (JointLink* link = j.link_.joint) {
        // Before the delete, because the proxies and Bullet still point into the link.
        dropConstraint(*link);
        joints_.erase(link);
        delete link;
    }
    j.link_.joint = nullptr;
}

// Without reframe the stored frames survive the rebuild, so the pose the bodies have by then does
// not become the joint's new rest pose.
void PhysicsWorld::jointChanged(Joint& j, bool reframe) {
    if (!j.link_.joint) return;
    j.link_.joint->dirty = true;
    if (reframe) j.link_.joint->framesKnown = false;
    jointsDirty_ = true;
}

void PhysicsWorld::dropConstraint(JointLink& link) {
    if (link.constraint) {
        dynamics_->removeConstraint(link.constraint.get());
        link.constraint.reset();
    }
    // Undoes what buildJoint switched off for a spring. Both proxies must still have their objects
    // here, so joints are dropped before a proxy is destroyed.
    if (link.collisionOff && link.a && link.b) {
        link.a->rigid()->setIgnoreCollisionCheck(link.b->rigid(), false);
        link.b->rigid()->setIgnoreCollisionCheck(link.a->rigid(), false);
    }
    link.collisionOff = false;
    link.spring = nullptr;
    for (Proxy* p : {link.a, link.b})
        if (p) std::erase(p->jointLinks, &link);
    link.a = link.b = nullptr;
}

void PhysicsWorld::dropJointsOf(Proxy& p) {
    // A copy, because dropConstraint erases from p.jointLinks. Sorting by id makes the order that
    // of registration.
    std::vector<JointLink*> held = p.jointLinks;
    std::sort(held.begin(), held.end(), [](const JointLink* x, const JointLink* y) { return x->id < y->id; });
    for (JointLink* link : held) {
        dropConstraint(*link);
        link->dirty = true;
        jointsDirty_ = true;
    }
}

void PhysicsWorld::buildJoint(JointLink& link) {
    dropConstraint(link);
    // Cleared before the early returns: a joint that cannot be built now is not retried on each
    // flush, but waits until it is marked again or a body is added.
    link.dirty = false;
    Joint& j = *link.joint;
    if (j.broken_ || !j.isActiveAndEnabled()) return;
    Rigidbody* rbA = nullptr;
    for (Rigidbody* rb : j.gameObject().getComponents<Rigidbody>())
        if (rb->link_.registered) rbA = rb;
    Proxy* a = rbA ? rbA->link_.proxy : nullptr;
    if (!a || !a->object) {
        if (!link.warned)
            log::warning(j.gameObject().name() + ": a joint needs a Rigidbody on the same object");
        link.warned = true;
        return;
    }
    Rigidbody* rbB = j.connectedBody();
    Proxy* b = nullptr;
    // Tells a joint tied to the world, where b stays null, from one whose connected body is not
    // available and which therefore hangs loose.
    if (j.connectedSet_) {
        if (!rbB || !rbB->link_.registered || !rbB->link_.proxy || !rbB->link_.proxy->object) return; // slack
        b = rbB->link_.proxy;
        if (b == a) {
            if (!link.warned)
                log::warning(j.gameObject().name() + ": a joint cannot connect a body to itself");
            link.warned = true;
            return;
        }
    }
    link.a = a;
    link.b = b;
    a->jointLinks.push_back(&link);
    if (b) b->jointLinks.push_back(&link);
    btRigidBody& bodyA = *a->rigid();
    btRigidBody& bodyB = b ? *b->rigid() : btTypedConstraint::getFixedBody();
    const btTransform ta = bodyA.getWorldTransform();
    // With no second body the identity makes frameB a frame in world space.
    const btTransform tb = b ? bodyB.getWorldTransform() : btTransform::getIdentity();
    // Computed once and kept over rebuilds. For unrotated bodies at heights 2 and 4 with the
    // anchor at 3, an automatic connected anchor gives frame origins of +1 in A and -1 in B.
    if (!link.framesKnown) {
        Vec3 worldAnchor = j.transform().transformPoint(j.anchor());
        if (j.autoConfigureConnectedAnchor())
            j.connectedAnchor_ = rbB && b ? rbB->transform().inverseTransformPoint(worldAnchor) : worldAnchor;
        Vec3 worldConnected =
            rbB && b ? rbB->transform().transformPoint(j.connectedAnchor_) : j.connectedAnchor_;
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        j.frameBasis(basis);
        link.frameA = btTransform(basis, ta.inverse() * bt(worldAnchor));
        btTransform worldFrame = ta * link.frameA;
        // Same world orientation as frameA, so the bodies' present relative rotation counts as
        // zero; the origin is then replaced, as the connected anchor may lie elsewhere.
        link.frameB = tb.inverse() * worldFrame;
        link.frameB.setOrigin(tb.inverse() * bt(worldConnected));
        link.framesKnown = true;
    }
    btTypedConstraint* c = j.createConstraint(bodyA, bodyB, link.frameA, link.frameB);
    if (!c) { // springs push with forces each step
        // The cast is unchecked: a joint type whose createConstraint returns null has to be a
        // SpringJoint.
        link.spring = static_cast<SpringJoint*>(&j);
        if (b && !j.enableCollision()) {
            bodyA.setIgnoreCollisionCheck(&bodyB, true);
            bodyB.setIgnoreCollisionCheck(&bodyA, true);
            link.collisionOff = true;
        }
        return;
    }
    link.constraint.reset(c);
    c->enableFeedback(true);
    // Bullet writes into the link itself, so the link must outlive the constraint.
    c->setJointFeedback(&link.feedback);
    // Bullet compares impulses, hence force times step: a break force of 100 at 0.02 gives 2. An
    // infinite one keeps Bullet's default threshold.
    if (std::isfinite(j.breakForce()))
        c->setBreakingImpulseThreshold(j.breakForce() * Time::fixedDeltaTime());
    dynamics_->addConstraint(c, !j.enableCollision());
    bodyA.activate(true);
    if (b) bodyB.activate(true);
}

void PhysicsWorld::applySprings() {
    for (auto& link : joints_) {
        SpringJoint* spring = link->spring;
        if (!spring || !link->a || !link->framesKnown || spring->broken_) continue;
        btRigidBody* a = link->a->rigid();
        btRigidBody* b = link->b ? link->b->rigid() : nullptr;
        btVector3 pa = a->getWorldTransform() * link->frameA.getOrigin();
        btVector3 pb = b ? b->getWorldTransform() * link->frameB.getOrigin() : link->frameB.getOrigin();
        btVector3 d = pb - pa;
        float dist = d.length();
        float stretch = 0;
        // With a range of 1 to 2, a distance of 3 gives +1 and pulls, 0.5 gives -0.5 and pushes,
        // and 1.5 gives none.
        if (dist > spring->maxDistance())
            stretch = dist - spring->maxDistance();
        else if (dist < spring->minDistance())
            stretch = dist - spring->minDistance();
        // Also avoids dividing by a distance near zero, where the direction is undefined. Inside
        // the range the damper does not act either.
        if (dist < 1e-6f || stretch == 0.f) {
            spring->currentForce_ = 0;
            continue;
        }
        btVector3 dir = d / dist;
        btVector3 va = a->getVelocityInLocalPoint(pa - a->getCenterOfMassPosition());
        btVector3 vb = b ? b->getVelocityInLocalPoint(pb - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        // Positive pulls the ends together. Spring 10, stretch 1 and damper 2 with the ends
        // parting at 0.5 give 10 + 1 = 11.
        float force = spring->spring() * stretch + spring->damper() * (vb - va).dot(dir);
        spring->currentForce_ = std::abs(force);
        if (std::abs(force) > spring->breakForce()) {
            spring->broken_ = true;
            continue;
        }
        if (!a->isStaticOrKinematicObject()) {
            a->applyForce(dir * force, pa - a->getCenterOfMassPosition());
            a->activate();
        }
        if (b && !b->isStaticOrKinematicObject()) {
            b->applyForce(-dir * force, pb - b->getCenterOfMassPosition());
            b->activate();
        }
    }
}

void PhysicsWorld::checkJointBreaks(std::vector<Ref<Joint>>& broken) {
    for (auto& link : joints_) {
        Joint& j = *link->joint;
        if (link->constraint) {
            j.currentForce_ = link->feedback.m_appliedForceBodyA.length();
            // Bullet disables a constraint whose impulse passed the threshold.
            if (!link->constraint->isEnabled()) j.broken_ = true;
        }
        // A spring has no constraint, so link->a shows that it is connected. Dropping clears both,
        // which keeps a broken joint from being reported twice.
        if (j.broken_ && (link->constraint || link->a)) {
            dropConstraint(*link);
            broken.emplace_back(&j);
        }
    }
}

} // namespace engine::physics_detail
