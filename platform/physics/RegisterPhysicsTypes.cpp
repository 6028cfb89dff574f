/*
 * Ties eight physics component classes to the names that scene and template files use for them,
 * one registry call per class.
 */
#include "platform/physics/RegisterPhysicsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

// Each string is what data files must write, so renaming one breaks data that uses the old name
// although the code still compiles.
void RegisterPhysicsTypes(TypeRegistry& r) {
    r.Component<BoxCollider>("BoxCollider");
    r.Component<SphereCollider>("SphereCollider");
    r.Component<CapsuleCollider>("CapsuleCollider");
    r.Component<MeshCollider>("MeshCollider");
    r.Component<Rigidbody>("Rigidbody");
    r.Component<CharacterController>("CharacterController");
    r.Component<CharacterJoint>("CharacterJoint");
    r.Component<HingeJoint>("HingeJoint");
}

}  // namespace platform
