#pragma once
// Base of the collider components (box, sphere, capsule, mesh, and the character controller): one
// collision shape on a scene object, following the object's transform. It registers with the
// world's PhysicsSystem while active and enabled; switching it off (or its object) takes it out of
// the physics world without a trigger exit. If its object has a Rigidbody the first collider carries
// that body; others on the object and colliders on its children follow the transform and never
// touch their own body.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsSystem;
class Rigidbody;

// An axis-aligned box in world space.
struct ColliderBounds {
    glm::vec3 center{0};
    glm::vec3 extents{0};  // half the size, metres
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const glm::vec3& center() const { return center_; }  // shape offset from the pivot, object frame
    void SetCenter(const glm::vec3& center);
    // The body this collider belongs to: its object's or the nearest ancestor's; null for none.
    Rigidbody* attachedRigidbody() const;
    // World bounds of the shape; empty at the object's position before it first became active.
    ColliderBounds bounds() const;
    ColliderId id() const { return id_; }
    bool inPhysics() const { return id_.valid(); }

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape in the object's frame (before the object's scale); `center` is filled in by the base.
    virtual void FillShape(ShapeDef& shape) const = 0;
    // Subclasses call this when a shape field changes at run time.
    virtual void ShapeChanged();
    // The character controller makes its own capsule instead of a plain collider.
    virtual void Attach(PhysicsSystem& system);
    virtual void Detach();
    virtual void SyncPose();
    ShapeDef MakeShape() const;

    PhysicsSystem* system_ = nullptr;
    ColliderId id_;
    uint64_t seenVersion_ = 0;  // the transform version the physics pose was taken from
    glm::vec3 seenScale_{1};
    int seenLayer_ = 0;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    friend class CharacterController;
    BodyDef BodyFor() const;
    uint32_t GroupFor() const;
    void Reattach();

    bool isTrigger_ = false;
    glm::vec3 center_{0};
    bool carriesBody_ = false;
};

}  // namespace platform
