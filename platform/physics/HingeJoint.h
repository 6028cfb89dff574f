#pragma once
// A joint that turns about one axis between two angles: doors, knees, elbows. See Joint for how it
// connects.
#include "platform/physics/Joint.h"

namespace platform {

class HingeJoint : public Joint {
public:
    // Positive: this body turned the right-hand way about the axis relative to the connected body.
    float minAngle = -180;  // degrees from the rest pose, -180..180
    float maxAngle = 180;   // degrees, minAngle..180 (the full turn: free)

    // The angle from the rest pose now, degrees (0 while not connected).
    float angle() const;
    void Describe(Fields& f) override;

protected:
    void FillDef(JointDef& def) const override;
};

}  // namespace platform
