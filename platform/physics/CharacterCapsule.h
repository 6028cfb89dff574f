#pragma once
// The character's collision capsule: an upright kinematic capsule that moves only when told, by our
// own move-and-slide on Bullet sweeps. It slides along walls, steps up onto ledges no higher than
// its step offset, will not walk up slopes steeper than its limit, keeps a skin of air between
// itself and what it touches, and is never pushed by rigid bodies (it pushes them out of its way
// instead). The CharacterController component wraps one; tests drive it directly.
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsWorld;

enum CollisionFlags : uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,  // something beside blocked the move
    CollisionAbove = 2,  // something overhead blocked it
    CollisionBelow = 4,  // the capsule stands on something (it is grounded)
};

struct CapsuleDef {
    glm::vec3 position{0};           // pivot, world
    glm::quat rotation{1, 0, 0, 0};  // the object's rotation; turns the centre offset only
    glm::vec3 center{0, 1, 0};       // capsule centre from the pivot, object frame, metres
    float radius = 0.5f;             // metres, > 0
    float height = 2.0f;             // total height, metres, >= 2 radius
    float slopeLimit = 45;           // degrees, 0..90: steeper ground is a wall
    float stepOffset = 0.3f;         // metres, >= 0: highest ledge walked onto without jumping
    float skinWidth = 0.08f;         // metres, > 0: gap kept between the capsule and the world
    int layer = 0;
    uint32_t group = 0;  // colliders of this group (its own hit boxes) are passed through
    void* user = nullptr;
};

class CharacterCapsule {
public:
    CharacterCapsule(PhysicsWorld& world, const CapsuleDef& def);
    ~CharacterCapsule();
    CharacterCapsule(const CharacterCapsule&) = delete;
    CharacterCapsule& operator=(const CharacterCapsule&) = delete;

    // Moves by `delta` (metres, world) at once and returns what it touched on the way.
    uint8_t Move(const glm::vec3& delta);
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    uint8_t collisionFlags() const { return flags_; }
    glm::vec3 lastMove() const { return lastMove_; }  // the displacement actually made, metres

    // Teleports the pivot (no sweep); the next move starts from there.
    void SetPose(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 position() const { return position_; }
    glm::vec3 worldCenter() const;

    void SetCenter(const glm::vec3& center);
    void SetHeight(float height);
    void SetRadius(float radius);
    void SetLayer(int layer);
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    const CapsuleDef& def() const { return def_; }
    CapsuleDef& tuning() { return def_; }  // slope limit, step offset and skin width, read at each move

    // Extra colliders the capsule passes through (besides its own group).
    std::vector<ColliderId> ignore;
    ColliderId collider() const { return id_; }
    // The physics world is going away first: forget it, so destruction touches nothing.
    void Orphan() { world_ = nullptr; }

private:
    // What the capsule's queries may hit: its layer's collision mask, minus itself, its group and
    // `ignore`. The filter points into filterIds_, so it lasts until the next call.
    QueryFilter Filter() const;
    bool Sweep(const glm::vec3& centre, const glm::vec3& dir, float distance, QueryHit& hit) const;
    void Slide(glm::vec3& centre, const glm::vec3& motion, uint8_t& flags) const;
    void Depenetrate(glm::vec3& centre) const;
    bool Walkable(const glm::vec3& normal) const;
    bool WalkableBelow(const glm::vec3& point, const glm::vec3& centre) const;
    uint8_t Classify(const glm::vec3& normal) const;
    float Height() const;
    void Reshape();

    PhysicsWorld* world_;
    CapsuleDef def_;
    ColliderId id_;
    glm::vec3 position_{0};
    glm::quat rotation_{1, 0, 0, 0};
    uint8_t flags_ = CollisionNone;
    glm::vec3 lastMove_{0};
    bool enabled_ = true;
    mutable std::vector<ColliderId> filterIds_;
};

}  // namespace platform
