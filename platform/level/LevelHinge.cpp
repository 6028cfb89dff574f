/*
 * Swings an object by keeping one angle, moving it each Update towards the target that `open`
 * picks, and rebuilding the rotation from the pose captured in Awake. The message handlers only
 * change `open`, so a swing can be reversed halfway.
 */
#include "platform/level/LevelHinge.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace platform {

LevelHinge::LevelHinge() {
    Handles("Open", &LevelHinge::Open);
    Handles("Close", &LevelHinge::Close);
    Handles("Toggle", &LevelHinge::Toggle);
}

void LevelHinge::Describe(Fields& f) {
    f.Field("openAngle", openAngle, {.min = -180, .max = 180, .doc = "degrees about +Y from closed"});
    f.Field("speed", speed, {.min = 0.001, .doc = "degrees per second"});
    f.Field("open", open, {.doc = "starts open"});
}

bool LevelHinge::moving() const { return angle_ != (open ? openAngle : 0.0f); }

void LevelHinge::Awake() {
    closed_ = transform().localRotation();
    angle_ = open ? openAngle : 0.0f;
    Apply();
}

void LevelHinge::Update() {
    const float target = open ? openAngle : 0.0f;
    if (angle_ == target) return;
    const float step = std::max(speed, 0.001f) * world().time().deltaTime;
    // The clamp lands exactly on the target, so the exact comparisons end the swing: 84 plus a 12
    // degree step gives 90, not 96.
    angle_ = angle_ < target ? std::min(angle_ + step, target) : std::max(angle_ - step, target);
    Apply();
}

void LevelHinge::Apply() {
    transform().SetLocalRotation(closed_ * glm::angleAxis(glm::radians(angle_), glm::vec3(0, 1, 0)));
}

}  // namespace platform
