/*
 * Keeps a physics joint matched to the two bodies it should hold. Each fixed update runs Connect,
 * which compares the bodies' current carrier colliders with those recorded at the last connection,
 * then keeps the joint, rebuilds it or lets go and waits. Polling this way picks up bodies that
 * appear, change carrier or turn kinematic without their having to notify the joint.
 */
#include "platform/physics/Joint.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

// The collider carrying a body in the physics world, if it is there and switched on.
ColliderId CarrierOf(const Rigidbody* rb, const PhysicsWorld& w) {
    if (!rb || !rb->enabled() || !rb->carrier() || !rb->carrier()->inPhysics()) return {};
    const ColliderId id = rb->carrier()->id();
    return w.IsEnabled(id) ? id : ColliderId{};
}

}  // namespace

void Joint::Describe(Fields& f) {
    f.Field("connectedBody", connectedBody, {.doc = "the body held to; none: the world"});
    f.Field("anchor", anchor, {.doc = "pivot in this object's frame, metres"});
    f.Field("axis", axis, {.doc = "this object's frame: hinge axis or twist axis"});
    f.Field("enableCollision", enableCollision, {.doc = "the two bodies still collide"});
    f.Field("autoConfigure", autoConfigure, {.doc = "rest pose where the bodies are when it connects"});
    f.Field("connectedAnchor", connectedAnchor,
            {.doc = "without autoConfigure: the pivot on the connected body (or in the world), metres"});
}

bool Joint::connected() const { return system_ && system_->physics().IsAlive(id_); }

void Joint::FixedUpdate() { Connect(); }

void Joint::Reconnect() {
    // Clears the recorded state first, so Connect cannot take its early return and keep the old
    // joint.
    Disconnect();
    Connect();
}

void Joint::Connect() {
    PhysicsSystem* found = PhysicsSystem::Find(world(), gameObject().name);
    if (!found) return;
    PhysicsSystem& s = *found;
    PhysicsWorld& w = s.physics();
    Rigidbody* own = gameObject().GetComponent<Rigidbody>();
    const ColliderId a = own && !own->isKinematic() ? CarrierOf(own, w) : ColliderId{};
    Rigidbody* other = connectedBody.get();
    // An empty reference with a life record once pointed at a body that is now destroyed; without
    // a record none was ever set, which means the world.
    const bool otherGone = !other && connectedBody.lifeRecord() != nullptr;
    const ColliderId b = CarrierOf(other, w);
    // Only the two colliders are compared, so a changed anchor, axis or limit takes effect at the
    // next connection or through Reconnect.
    if (system_ && w.IsAlive(id_) && a == seenA_ && b == seenB_) return;
    // Comes before the waiting check, so a body that has just turned kinematic is released even
    // though no new joint follows.
    Disconnect();
    // No dynamic body of our own yet, a connected body not in the world, or one destroyed: the
    // joint waits (and a destroyed one never falls back to holding on to the world).
    if (!a.valid() || otherGone || (other && !b.valid())) return;
    JointDef d;
    FillDef(d);
    d.a = a;
    d.b = b;
    d.anchor = anchor;
    d.axis = axis;
    d.collideConnected = enableCollision;
    d.fromCurrentPose = autoConfigure;
    d.connectedAnchor = connectedAnchor;
    system_ = &s;
    id_ = w.CreateJoint(d);
    seenA_ = a;
    seenB_ = b;
    if (!id_.valid()) spdlog::warn("physics: joint on '{}' could not connect", gameObject().name);
}

void Joint::Disconnect() {
    if (system_) system_->physics().DestroyJoint(id_);
    id_ = {};
    seenA_ = seenB_ = {};
}

void Joint::OnDisable() { Disconnect(); }

void Joint::OnDestroy() { Disconnect(); }

}  // namespace platform
