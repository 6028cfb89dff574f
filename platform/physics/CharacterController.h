#pragma once
// The character capsule component of the player and other walkers. `Move` moves the object at once
// with slide, step-up and slope limit, and tells whether it ended grounded; the capsule's centre
// (the collider's `center`) and height can change at run time (parkour reshapes it). Rigid bodies do not push
// it. It is a collider too: triggers report it, and queries see it on its object's layer.
#include <memory>

#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"

namespace platform {

class CharacterController : public Collider {
public:
    CharacterController();
    ~CharacterController() override;

    // Moves by `motion` (metres, world) now; returns the CollisionFlags bits of the move.
    uint8_t Move(const glm::vec3& motion);
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    uint8_t collisionFlags() const { return flags_; }
    glm::vec3 velocity() const { return velocity_; }  // of the last move, m/s

    float height() const { return def_.height; }
    void SetHeight(float height);  // metres, >= 2 radius
    float radius() const { return def_.radius; }
    void SetRadius(float radius);  // metres, > 0
    float slopeLimit() const { return def_.slopeLimit; }
    void SetSlopeLimit(float degrees);
    float stepOffset() const { return def_.stepOffset; }
    void SetStepOffset(float metres);
    float skinWidth() const { return def_.skinWidth; }
    void SetSkinWidth(float metres);

    uint32_t group() const { return group_; }
    void Describe(Fields& f) override;

protected:
    void FillShape(ShapeDef& shape) const override;
    void Attach(PhysicsSystem& system) override;
    void Detach() override;
    void SyncPose() override;
    void ShapeChanged() override;

private:
    CapsuleDef def_;
    std::unique_ptr<CharacterCapsule> capsule_;
    uint8_t flags_ = CollisionNone;
    glm::vec3 velocity_{0};
    uint32_t group_ = 0;
};

}  // namespace platform
