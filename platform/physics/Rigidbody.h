#pragma once
// A simulated body on a scene object. The first collider of the object carries it in the physics
// world; after each fixed step a dynamic body writes its pose back to the object's transform, and
// moving the transform from game code teleports it. Forces and impulses added between steps are
// applied once, at the next fixed step. Game code (weapons, grenades, explosions, the skydiver)
// calls it; the data loader fills its fields.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Collider;
class PhysicsSystem;

class Rigidbody : public Component {
public:
    float mass() const { return def_.mass; }
    void SetMass(float kg);  // > 0
    float drag() const { return def_.drag; }
    void SetDrag(float perSecond);
    float angularDrag() const { return def_.angularDrag; }
    void SetAngularDrag(float perSecond);
    bool useGravity() const { return def_.useGravity; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    bool continuous() const { return def_.continuous; }
    void SetContinuous(bool on);
    AxisLock freezePosition() const { return def_.freezePosition; }
    AxisLock freezeRotation() const { return def_.freezeRotation; }
    void SetConstraints(AxisLock position, AxisLock rotation);

    glm::vec3 velocity() const;  // m/s
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians/s
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 position() const;  // the body's pivot; the transform's position between steps
    glm::quat rotation() const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);  // object frame
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Falls off linearly from `force` at the centre to 0 at `radius` metres (to the body's pivot).
    void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Kinematic bodies: reach this pose at the next step, pushing dynamic bodies on the way.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // The collider that carries this body in the physics world, or null (no collider, or off).
    Collider* carrier() const { return carrier_; }
    BodyDef def() const;
    uint32_t group() const { return group_; }

    void Describe(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    friend class Collider;
    friend class PhysicsSystem;
    void Push();  // hands the definition to the carrier after a change
    void ReattachColliders();

    BodyDef def_{.type = BodyType::Dynamic};
    bool isKinematic_ = false;
    Collider* carrier_ = nullptr;
    uint32_t group_ = 0;
    bool moved_ = false;  // MovePosition/MoveRotation since the last step
};

}  // namespace platform

ORVANE_ENUM_NAMES(platform::ForceMode, "ForceMode",
                  {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});
