/*
 * Drives a CharacterCapsule from a scene component and keeps the object's transform in step with
 * it. The first Attach builds the capsule from the tuning values and the current pose; a later one
 * reuses it and refreshes layer and pose. Move then runs the capsule and writes the result back to
 * the transform. The two sides stay matched through seenVersion_, the transform version the
 * capsule's pose was last taken from.
 */
#include "platform/physics/CharacterController.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

CharacterController::CharacterController() = default;

CharacterController::~CharacterController() {
    if (system_ && capsule_) system_->Forget(*this);
    if (!system_ && capsule_) capsule_->Orphan();  // its world went first
    capsule_.reset();
    // With id_ cleared, the base destructor finds nothing to destroy, so the capsule's collider is
    // not released twice.
    id_ = {};
}

void CharacterController::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", def_.radius, {.min = 0, .doc = "metres, > 0"});
    f.Field("height", def_.height, {.min = 0, .doc = "end to end, caps included, metres"});
    f.Field("slopeLimit", def_.slopeLimit, {.min = 0, .max = 90, .doc = "degrees: steeper ground is a wall"});
    f.Field("stepOffset", def_.stepOffset, {.min = 0, .doc = "metres: highest ledge walked onto"});
    f.Field("skinWidth", def_.skinWidth, {.min = 0, .doc = "metres: gap kept to what the capsule touches"});
}

void CharacterController::FillShape(ShapeDef& shape) const {
    shape.type = ShapeType::Capsule;
    shape.radius = def_.radius;
    shape.height = def_.height;
}

void CharacterController::Attach(PhysicsSystem& system) {
    system_ = &system;
    // The group is taken once and kept through later attachments. It must exist before the
    // children reattach below, because GroupFor skips a controller whose group is still 0.
    if (group_ == 0) group_ = system.NewGroup();
    Transform& t = transform();
    seenLayer_ = gameObject().layer;
    if (!capsule_) {
        CapsuleDef d = def_;
        d.position = t.position();
        d.rotation = t.rotation();
        d.center = center();
        d.layer = seenLayer_;
        d.group = group_;
        // The cast makes the stored pointer a Collider*, the same type the base class stores, so
        // one cast back from void* serves both.
        d.user = static_cast<Collider*>(this);
        capsule_ = std::make_unique<CharacterCapsule>(system.physics(), d);
        id_ = capsule_->collider();
        // Hit boxes and other colliders below the character join its group, so it never walks
        // into its own parts.
        for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
            if (c != this) c->Reattach();
    } else {
        capsule_->SetLayer(seenLayer_);
        capsule_->SetPose(t.position(), t.rotation());
        capsule_->SetEnabled(true);
    }
    seenVersion_ = t.version();
    system.Register(*this);
}

// Replaces the base version because the capsule holds the physics collider: releasing it takes the
// place of DestroyCollider.
void CharacterController::Detach() {
    if (!capsule_) return;
    if (system_) system_->Forget(*this);
    capsule_.reset();
    id_ = {};
}

void CharacterController::SyncPose() {
    const Transform& t = transform();
    capsule_->SetPose(t.position(), t.rotation());
}

void CharacterController::ShapeChanged() {
    if (!capsule_) return;
    capsule_->SetCenter(center());
    capsule_->SetHeight(def_.height);
    capsule_->SetRadius(def_.radius);
}

// While inactive it leaves the object where it is and returns the flags of the last move that ran.
uint8_t CharacterController::Move(const glm::vec3& motion) {
    if (!capsule_ || !isActiveAndEnabled()) {
        spdlog::debug("physics: Move on the inactive character controller of '{}' is ignored",
                      gameObject().name);
        return flags_;
    }
    Transform& t = transform();
    // A different version means something else has moved the object since the last sync, so the
    // capsule takes that pose first and the sweep starts there.
    if (t.version() != seenVersion_) capsule_->SetPose(t.position(), t.rotation());
    flags_ = capsule_->Move(motion);
    t.SetPosition(capsule_->position());
    // Read again after our own write; otherwise the next Move would take that write for an outside
    // change.
    seenVersion_ = t.version();
    const float dt = world().time().deltaTime;
    // Speed comes from the distance covered, not the distance asked for: a 0.1 m move stopped
    // after 0.04 m in a 0.02 s frame gives 2 m/s. A zero time step gives zero instead of a
    // division by zero.
    velocity_ = dt > 0 ? capsule_->lastMove() / dt : glm::vec3(0);
    return flags_;
}

void CharacterController::SetHeight(float height) {
    def_.height = std::max(height, 0.0f);
    if (capsule_) capsule_->SetHeight(def_.height);
}

void CharacterController::SetRadius(float radius) {
    def_.radius = std::max(radius, 1e-3f);
    if (capsule_) capsule_->SetRadius(def_.radius);
}

void CharacterController::SetSlopeLimit(float degrees) {
    def_.slopeLimit = std::clamp(degrees, 0.0f, 90.0f);
    // The capsule reads its tuning at each move, so writing the value is enough and no reshape is
    // needed.
    if (capsule_) capsule_->tuning().slopeLimit = def_.slopeLimit;
}

void CharacterController::SetStepOffset(float metres) {
    def_.stepOffset = std::max(metres, 0.0f);
    if (capsule_) capsule_->tuning().stepOffset = def_.stepOffset;
}

void CharacterController::SetSkinWidth(float metres) {
    def_.skinWidth = std::max(metres, 1e-4f);
    if (capsule_) capsule_->tuning().skinWidth = def_.skinWidth;
}

}  // namespace platform
