/*
 * Keeps a body's settings and forwards its motion calls to the physics world through one collider,
 * the carrier. Setters change the stored definition first and then reattach the carrier, so
 * settings made without a carrier are kept for later. Velocity, force and pose calls act on the
 * world directly and need a carrier that is in physics; without one, reads fall back to zero or to
 * the transform, and writes are dropped. Awake and OnDestroy reattach the colliders at and below
 * the object, so that they start or stop belonging to this body.
 */
#include "platform/physics/Rigidbody.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

// The type is worked out from isKinematic_ on each call, so the type stored in def_ is never what
// callers get.
BodyDef Rigidbody::def() const {
    BodyDef d = def_;
    d.type = isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
    return d;
}

void Rigidbody::Describe(Fields& f) {
    f.Field("mass", def_.mass, {.min = 1e-4, .doc = "kg"});
    f.Field("drag", def_.drag, {.min = 0, .doc = "1/s: velocity shrinks by 1/(1 + drag*dt) per step"});
    f.Field("angularDrag", def_.angularDrag,
            {.min = 0, .doc = "1/s: angular velocity shrinks by 1/(1 + angularDrag*dt) per step"});
    f.Field("useGravity", def_.useGravity);
    f.Field("isKinematic", isKinematic_, {.doc = "moved by code (MovePosition), not by forces"});
    f.Field("continuous", def_.continuous, {.doc = "sweep fast movement so thin walls are not skipped"});
    f.Field("freezePositionX", def_.freezePosition.x);
    f.Field("freezePositionY", def_.freezePosition.y);
    f.Field("freezePositionZ", def_.freezePosition.z);
    f.Field("freezeRotationX", def_.freezeRotation.x);
    f.Field("freezeRotationY", def_.freezeRotation.y);
    f.Field("freezeRotationZ", def_.freezeRotation.z);
}

// Zero means no group yet, so a group obtained once is kept if this runs again. Without a
// PhysicsSystem the colliders are left as they are.
void Rigidbody::Awake() {
    PhysicsSystem* s = PhysicsSystem::Find(world(), gameObject().name);
    if (!s) return;
    if (group_ == 0) group_ = s->NewGroup();
    ReattachColliders();
}

void Rigidbody::OnDestroy() {
    carrier_ = nullptr;
    ReattachColliders();  // this body no longer counts, so its colliders turn static
}

// Clears the carrier before the loop, so no collider finds the old one through carrier() while it
// reattaches.
void Rigidbody::ReattachColliders() {
    carrier_ = nullptr;
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) c->Reattach();
}

void Rigidbody::Push() {
    if (carrier_) carrier_->Reattach();
}

// Zero or negative masses become 0.0001 kg, the same floor Describe gives for data.
void Rigidbody::SetMass(float kg) {
    def_.mass = std::max(kg, 1e-4f);
    Push();
}
void Rigidbody::SetDrag(float perSecond) {
    def_.drag = std::max(perSecond, 0.0f);
    Push();
}
void Rigidbody::SetAngularDrag(float perSecond) {
    def_.angularDrag = std::max(perSecond, 0.0f);
    Push();
}
void Rigidbody::SetUseGravity(bool on) {
    def_.useGravity = on;
    Push();
}
// Setting the current value again returns early and spares the carrier a reattach; the other
// setters push every time.
void Rigidbody::SetKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    Push();
}
void Rigidbody::SetContinuous(bool on) {
    def_.continuous = on;
    Push();
}
void Rigidbody::SetConstraints(AxisLock position, AxisLock rotation) {
    def_.freezePosition = position;
    def_.freezeRotation = rotation;
    Push();
}

// The gate for all calls into the world: null when there is no carrier, when the carrier is not in
// physics, or when its world has no PhysicsSystem. Callers may use carrier_ without a check of
// their own once this returns non-null.
static PhysicsWorld* Sim(const Collider* carrier) {
    if (!carrier || !carrier->inPhysics()) return nullptr;
    PhysicsSystem* s = carrier->gameObject().world().GetSystem<PhysicsSystem>();
    return s ? &s->physics() : nullptr;
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsWorld* w = Sim(carrier_);
    return w ? w->Velocity(carrier_->id()) : glm::vec3(0);
}
void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (PhysicsWorld* w = Sim(carrier_)) w->SetVelocity(carrier_->id(), v);
}
glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = Sim(carrier_);
    return w ? w->AngularVelocity(carrier_->id()) : glm::vec3(0);
}
void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
    if (PhysicsWorld* w = Sim(carrier_)) w->SetAngularVelocity(carrier_->id(), v);
}
glm::vec3 Rigidbody::position() const {
    PhysicsWorld* w = Sim(carrier_);
    return w ? w->Position(carrier_->id()) : transform().position();
}
glm::quat Rigidbody::rotation() const {
    PhysicsWorld* w = Sim(carrier_);
    return w ? w->Rotation(carrier_->id()) : transform().rotation();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (PhysicsWorld* w = Sim(carrier_))
        w->AddForce(carrier_->id(), force, mode);
    else
        spdlog::debug("physics: force on '{}' dropped: its body has no active collider", gameObject().name);
}
// Turns the force from the object's frame to world axes using the body's simulated rotation, or
// the transform's when there is no active carrier; in that case AddForce then drops it.
void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (PhysicsWorld* w = Sim(carrier_)) w->AddTorque(carrier_->id(), torque, mode);
}
// Dropped without a log line when the carrier is inactive, unlike AddForce.
void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (PhysicsWorld* w = Sim(carrier_))
        w->AddExplosionForce(carrier_->id(), force, centre, radius, upwardsModifier, mode);
}
void Rigidbody::MovePosition(const glm::vec3& p) {
    if (PhysicsWorld* w = Sim(carrier_)) {
        // A body that is not kinematic is teleported at once, keeping its present rotation; a
        // kinematic one gets a target for the next step.
        if (!isKinematic_) {
            w->SetPose(carrier_->id(), p, w->Rotation(carrier_->id()));
        } else {
            w->MovePosition(carrier_->id(), p);
        }
        // Set in both cases, but only if the call reached the world, so a dropped move leaves no
        // mark.
        moved_ = true;
    }
}
void Rigidbody::MoveRotation(const glm::quat& q) {
    if (PhysicsWorld* w = Sim(carrier_)) {
        if (!isKinematic_) {
            w->SetPose(carrier_->id(), w->Position(carrier_->id()), q);
        } else {
            w->MoveRotation(carrier_->id(), q);
        }
        moved_ = true;
    }
}

}  // namespace platform
