/*
 * Supplies the angle limits for a hinge when Joint connects it, and reads the current angle back
 * from the physics world.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

float HingeJoint::angle() const {
    // Without a live joint there is no angle to ask for; a hinge exactly at rest also reads 0, so
    // connected() tells the two apart.
    if (!connected()) return 0;
    const PhysicsSystem* s = gameObject().world().GetSystem<PhysicsSystem>();
    return s ? s->physics().HingeAngle(id()) : 0;
}

void HingeJoint::Describe(Fields& f) {
    Joint::Describe(f);
    f.Field("minAngle", minAngle, {.min = -180, .max = 180, .doc = "degrees from rest"});
    f.Field("maxAngle", maxAngle, {.min = -180, .max = 180, .doc = "degrees from rest"});
}

void HingeJoint::FillDef(JointDef& def) const {
    def.type = JointType::Hinge;
    def.minAngle = minAngle;
    def.maxAngle = maxAngle;
}

}  // namespace platform
