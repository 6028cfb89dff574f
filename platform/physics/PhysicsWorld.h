#pragma once
// The low-level physics world: a Bullet world that we step once per fixed tick, holding colliders
// reached by handle (static, kinematic or dynamic), the layer matrix, forces gathered between steps,
// the queries the game asks for (rays, sphere and capsule casts, sphere overlaps) and the trigger
// and collision reports of the last step. It knows nothing of scene objects: PhysicsSystem owns one
// and maps handles to components; tests and benchmarks use it directly.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;

namespace platform {

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsLayers& layers = PhysicsLayers());
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsLayers& layers() { return layers_; }
    const PhysicsLayers& layers() const { return layers_; }
    void SetGravity(const glm::vec3& g);  // m/s², default (0, -9.81, 0)
    glm::vec3 gravity() const { return gravity_; }

    // Colliders. A destroyed or disabled collider reports nothing more: no trigger exit is sent.
    ColliderId CreateCollider(const ColliderDef& def);
    void DestroyCollider(ColliderId id);
    bool IsAlive(ColliderId id) const { return Find(id) != nullptr; }
    size_t colliderCount() const { return entries_.size(); }

    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetTrigger(ColliderId id, bool trigger);
    bool IsTrigger(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    int Layer(ColliderId id) const;  // -1 for a dead handle
    void SetGroup(ColliderId id, uint32_t group);
    uint32_t Group(ColliderId id) const;
    void* UserData(ColliderId id) const;
    // Rebuilds the shape (size, centre, the object's world scale); the body keeps its velocity.
    void SetShape(ColliderId id, const ShapeDef& shape, const glm::vec3& scale);
    void SetBody(ColliderId id, const BodyDef& body);
    BodyType Type(ColliderId id) const;

    // Pose of the collider's pivot (its object's position, not the shape's offset centre).
    void SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation);  // a teleport
    glm::vec3 Position(ColliderId id) const;
    glm::quat Rotation(ColliderId id) const;
    glm::vec3 CentreOfMass(ColliderId id) const;  // world centre of the shape
    // World bounding box of the shape; false for a dead handle.
    bool Bounds(ColliderId id, glm::vec3& min, glm::vec3& max) const;
    // Kinematic bodies: reach this pose at the next step, with the velocity that takes, so dynamic
    // bodies in the way are pushed. Ignored for other types.
    void MovePosition(ColliderId id, const glm::vec3& position);
    void MoveRotation(ColliderId id, const glm::quat& rotation);

    // Dynamic bodies: forces and impulses gathered until the next step, applied there once.
    void AddForce(ColliderId id, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(ColliderId id, const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre` with `force` at the body, falling off linearly to 0 at `radius`
    // (metres, measured to the body's pivot; radius <= 0: no falloff). `upwardsModifier` lowers the
    // apparent centre by that many metres so the push lifts.
    void AddExplosionForce(ColliderId id, float force, const glm::vec3& centre, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    glm::vec3 Velocity(ColliderId id) const;
    void SetVelocity(ColliderId id, const glm::vec3& v);
    glm::vec3 AngularVelocity(ColliderId id) const;  // radians/s
    void SetAngularVelocity(ColliderId id, const glm::vec3& w);
    float Mass(ColliderId id) const;  // kg; 0 for static and kinematic

    // Joints. Creation fails (an invalid id, with a warning) unless `a` is a live dynamic body and `b`
    // is none or another live collider. A joint acts only while both its bodies are enabled and one
    // of them is dynamic; it goes with either body.
    JointId CreateJoint(const JointDef& def);
    void DestroyJoint(JointId id);
    bool IsAlive(JointId id) const { return FindJoint(id) != nullptr; }
    size_t jointCount() const { return joints_.size(); }
    // Hinge: the angle from rest about the axis, degrees; 0 for other joints and dead handles.
    float HingeAngle(JointId id) const;

    // One fixed step: kinematic moves, gathered forces, integration, contacts, reports.
    void Step(float dt);
    const std::vector<TriggerEvent>& triggerEvents() const { return triggerEvents_; }
    const std::vector<CollisionEvent>& collisionEvents() const { return collisionEvents_; }

    // Queries. A ray that starts inside a collider does not hit it; a cast whose shape starts
    // overlapping a collider does not hit it either. `direction` need not be normalised.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, QueryHit& hit,
                 const QueryFilter& filter = {}) const;
    // One hit per collider, nearest first; appended to `out`, returns how many were added.
    size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::vector<QueryHit>& out, const QueryFilter& filter = {}) const;
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    QueryHit& hit, const QueryFilter& filter = {}) const;
    // Colliders whose true shape touches the sphere, in handle order; appended to `out`.
    size_t OverlapSphere(const glm::vec3& centre, float radius, std::vector<ColliderId>& out,
                         const QueryFilter& filter = {}) const;

    // For the character capsule (upright, `centre` of the capsule, total `height`): a sweep that
    // keeps hits touching at the start but skips surfaces it moves away from, and the push-outs
    // from static and kinematic colliders it penetrates.
    struct Penetration {
        ColliderId collider;
        glm::vec3 direction{0};  // unit, the way out
        float depth = 0;         // metres, > 0
    };
    bool CapsuleSweep(const glm::vec3& centre, float radius, float height, const glm::vec3& direction,
                      float distance, QueryHit& hit, const QueryFilter& filter) const;
    size_t CapsulePenetrations(const glm::vec3& centre, float radius, float height,
                               std::vector<Penetration>& out, const QueryFilter& filter) const;

    // The Bullet world underneath, for side-by-side measurements.
    btDiscreteDynamicsWorld& bullet();

    struct Entry;
    struct JointEntry;

private:
    struct Impl;
    friend struct Impl;

    Entry* Find(ColliderId id) const;
    void Insert(Entry& e);
    void Remove(Entry& e);
    void BuildShape(Entry& e);
    void BuildBody(Entry& e, bool keepVelocity);
    void ForgetPairs(ColliderId id);
    void GatherReports();
    JointEntry* FindJoint(JointId id) const;
    void RefreshJoints(ColliderId id);  // in or out of the Bullet world as their bodies are
    void RefreshJoint(JointEntry& j);

    PhysicsLayers layers_;
    glm::vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
    // Entries are boxed: Bullet keeps a pointer to each as its body's user pointer.
    SlotMap<std::unique_ptr<Entry>, ColliderTag> entries_;
    SlotMap<std::unique_ptr<JointEntry>, JointTag> joints_;
    std::vector<std::pair<ColliderId, ColliderId>> triggerPairs_;  // sorted, overlapping last step
    std::vector<std::pair<ColliderId, ColliderId>> touchPairs_;    // sorted, solid contact last step
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<CollisionEvent> collisionEvents_;
};

}  // namespace platform
