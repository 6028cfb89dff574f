#pragma once
// Base of the joint components (CharacterJoint, HingeJoint): holds this object's Rigidbody to a
// connected Rigidbody, or to its place in the world when none is given. The joint takes its rest pose
// from where the two bodies are when it connects (or from named frames, see autoConfigure), and it acts only
// while this object's body is dynamic: a kinematic body (an animated ragdoll part) lets go, and the next
// connection takes the rest pose anew. If the connected body is destroyed the joint breaks for good.
// RagdollManager and level data (doors, lamps on chains) use them.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;  // none: the world
    glm::vec3 anchor{0};           // pivot in this object's frame, metres
    glm::vec3 axis{1, 0, 0};       // this object's frame: the hinge axis, or the twist axis
    bool enableCollision = false;  // the two bodies still collide with each other
    // On: the rest pose is where the bodies are when the joint connects. Off: the joint sits at
    // `connectedAnchor` on the connected body and rests with the two objects' frames aligned.
    bool autoConfigure = true;
    glm::vec3 connectedAnchor{0};  // the connected body's frame (the world's for none), metres

    // The joint holds in the physics world now.
    bool connected() const;
    JointId id() const { return id_; }
    // Lets go and connects again at once, taking the bodies' current poses as the rest pose.
    void Reconnect();

    void Describe(Fields& f) override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The joint's kind and limits; anchor, axis and the bodies are filled in by the base.
    virtual void FillDef(JointDef& def) const = 0;

private:
    void Connect();
    void Disconnect();

    PhysicsSystem* system_ = nullptr;
    JointId id_;
    ColliderId seenA_, seenB_;  // the bodies' colliders when it connected
};

}  // namespace platform
