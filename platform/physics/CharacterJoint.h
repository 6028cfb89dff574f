#pragma once
// A ball-and-socket joint with a cone limit on how far the twist axis swings and a limit on the turn
// about it: shoulders, hips, the neck and the spine of a ragdoll. See Joint for how it connects.
#include "platform/physics/Joint.h"

namespace platform {

class CharacterJoint : public Joint {
public:
    float swingLimit = 45;  // degrees, 0..180 (180: free)
    float twistLimit = 30;  // degrees either way about the axis, 0..180 (180: free)

    void Describe(Fields& f) override;

protected:
    void FillDef(JointDef& def) const override;
};

}  // namespace platform
