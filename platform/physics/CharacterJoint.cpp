/*
 * Passes the swing and twist limits of a ball joint to the base class, which reads them only while
 * connecting, so later changes wait for a reconnection.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/data/Fields.h"

namespace platform {

void CharacterJoint::Describe(Fields& f) {
    Joint::Describe(f);
    f.Field("swingLimit", swingLimit, {.min = 0, .max = 180, .doc = "degrees the axis may swing"});
    f.Field("twistLimit", twistLimit, {.min = 0, .max = 180, .doc = "degrees either way about the axis"});
}

void CharacterJoint::FillDef(JointDef& def) const {
    def.type = JointType::Ball;
    def.swing = swingLimit;
    def.twist = twistLimit;
}

}  // namespace platform
