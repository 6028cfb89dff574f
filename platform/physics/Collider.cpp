/*
 * Ties a scene object's shape to a collider in the physics world. OnEnable leads to Attach, which
 * creates the collider once and afterwards updates and re-enables it; OnDisable only switches it
 * off, and OnDestroy removes it. BodyFor and GroupFor decide which body the collider gets and
 * which colliders it shares a group with, using the Rigidbody and controller components on the
 * object and, for the group, its ancestors. A valid id_ means the physics collider exists, even
 * while disabled.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Fields.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }

Collider::~Collider() {
    // Normally OnDestroy has detached already; this covers a component that never saw it.
    if (system_ && id_.valid()) {
        system_->Forget(*this);
        system_->physics().DestroyCollider(id_);
        id_ = {};
    }
}

void Collider::Describe(Fields& f) {
    f.Field("isTrigger", isTrigger_);
    f.Field("center", center_, {.doc = "shape offset from the object's pivot, object frame, metres"});
}

// Before the first Attach only the flag is stored, and ColliderDef carries it later. A disabled
// collider still has a valid id, so it is updated here and Attach need not repeat it.
void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (system_ && id_.valid()) system_->physics().SetTrigger(id_, trigger);
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center_ == center) return;
    center_ = center;
    // The call is virtual, so a character controller sends the new centre to its capsule instead.
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

ColliderBounds Collider::bounds() const {
    ColliderBounds b;
    glm::vec3 mn, mx;
    if (system_ && id_.valid() && system_->physics().Bounds(id_, mn, mx)) {
        // Corners (1,0,0) and (3,2,0) give centre (2,1,0) and extents (1,1,0).
        b.center = (mn + mx) * 0.5f;
        b.extents = (mx - mn) * 0.5f;
    } else {
        b.center = transform().position();
    }
    return b;
}

ShapeDef Collider::MakeShape() const {
    ShapeDef s;
    FillShape(s);
    s.center = center_;
    return s;
}

void Collider::ShapeChanged() {
    if (system_ && id_.valid()) system_->physics().SetShape(id_, MakeShape(), seenScale_);
}

// Not a plain query: it may claim the carrier role for this collider. Of two colliders on an
// object with a Rigidbody, the first to ask gets the body's own definition and the second a
// kinematic one. Asking again as the carrier gives the same answer. Only this object is searched,
// so a child without its own Rigidbody gets a static body.
BodyDef Collider::BodyFor() const {
    auto* self = const_cast<Collider*>(this);
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb) {
        self->carriesBody_ = false;
        return BodyDef{.type = BodyType::Static};
    }
    if (!rb->carrier_ || rb->carrier_ == this) {
        rb->carrier_ = self;
        self->carriesBody_ = true;
        return rb->def();
    }
    // A second collider on a body's object rides along with the transform.
    self->carriesBody_ = false;
    return BodyDef{.type = BodyType::Kinematic};
}

// The nearest object upwards with a Rigidbody or a grouped controller decides, and the Rigidbody
// wins when both are on one object. A body's group is allotted on first request, which needs
// system_, so Attach sets that first. Zero means no group.
uint32_t Collider::GroupFor() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (Rigidbody* rb = g.GetComponent<Rigidbody>()) {
            if (rb->group_ == 0 && system_) rb->group_ = system_->NewGroup();
            return rb->group_;
        }
        if (auto* cc = g.GetComponent<CharacterController>(); cc && cc->group() != 0) return cc->group();
    }
    return 0;
}

void Collider::Attach(PhysicsSystem& system) {
    system_ = &system;
    PhysicsWorld& w = system.physics();
    Transform& t = transform();
    seenScale_ = t.lossyScale();
    seenLayer_ = gameObject().layer;
    if (!id_.valid()) {
        ColliderDef d;
        d.shape = MakeShape();
        d.body = BodyFor();
        d.position = t.position();
        d.rotation = t.rotation();
        d.scale = seenScale_;
        d.layer = seenLayer_;
        d.isTrigger = isTrigger_;
        d.group = GroupFor();
        d.user = this;
        id_ = w.CreateCollider(d);
    } else {
        // The collider was kept while disabled, so whatever may have changed meanwhile is sent
        // again. Enabling comes last, so it does not return with its old shape or pose.
        w.SetShape(id_, MakeShape(), seenScale_);
        w.SetBody(id_, BodyFor());
        w.SetGroup(id_, GroupFor());
        w.SetLayer(id_, seenLayer_);
        w.SetPose(id_, t.position(), t.rotation());
        w.SetEnabled(id_, true);
    }
    seenVersion_ = t.version();
    system.Register(*this);
}

void Collider::Detach() {
    if (!system_ || !id_.valid()) return;
    system_->Forget(*this);
    system_->physics().DestroyCollider(id_);
    id_ = {};
}

void Collider::SyncPose() {
    const Transform& t = transform();
    system_->physics().SetPose(id_, t.position(), t.rotation());
}

void Collider::Reattach() {
    // A disabled collider can be skipped because Attach works out its body and group anew when it
    // returns.
    if (!system_ || !id_.valid() || !system_->physics().IsEnabled(id_)) return;
    system_->physics().SetBody(id_, BodyFor());
    system_->physics().SetGroup(id_, GroupFor());
}

void Collider::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Find(world(), gameObject().name)) Attach(*s);
}

void Collider::OnDisable() {
    if (!system_ || !id_.valid()) return;
    // Out of the world with no trigger exit; coming back inside a volume reports a new enter.
    system_->physics().SetEnabled(id_, false);
    system_->Unregister(*this);
    if (carriesBody_) {
        carriesBody_ = false;
        if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>(); rb && rb->carrier_ == this) {
            // Must be null before the others reattach, or BodyFor would keep giving them kinematic
            // bodies. This collider is already disabled, so Reattach passes over it and it cannot
            // reclaim the role.
            rb->carrier_ = nullptr;
            rb->ReattachColliders();
        }
    }
}

void Collider::OnDestroy() {
    // Hands the body on before the collider goes. If it was disabled earlier, carriesBody_ is
    // already false and no second handover happens.
    OnDisable();
    Detach();
}

}  // namespace platform
