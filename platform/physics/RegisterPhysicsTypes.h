#pragma once
// Makes the physics components nameable in scene and template files: BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, Rigidbody, CharacterController, CharacterJoint and HingeJoint.
// RegisterEngineTypes calls it; a test that loads only physics data may call it alone.
namespace platform {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace platform
