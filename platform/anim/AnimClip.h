#pragma once
// One animation clip of the humanoid: bone rotation keys, a hips position track, root motion (a local
// velocity and a turn rate, each constant or keyed), named float curves and events at normalised times.
// Clips are built in code (ClipMaker) or read from data, are immutable once shared, and are sampled
// by the Controller at a normalised time.

#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimEvent.h"
#include "platform/anim/FloatCurve.h"
#include "platform/anim/Pose.h"

namespace platform {

struct RotationKey {
    float time = 0.0f;  // normalised, 0..1
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PositionKey {
    float time = 0.0f;  // normalised, 0..1
    glm::vec3 value{0.0f};
};

struct RootMotionDelta {
    glm::vec3 position{0.0f};  // metres, in the root's local frame at the start of the step
    float yaw = 0.0f;          // degrees, positive turns right (clockwise seen from above)
};

// A vector in the root's local frame turned by `yawDegrees` about the vertical (positive turns right).
glm::vec3 RotateYaw(const glm::vec3& v, float yawDegrees);

class AnimClip {
public:
    std::string name;
    float duration = 1.0f;  // seconds, > 0
    bool loop = true;

    std::array<std::vector<RotationKey>, kHumanBoneCount> rotationTracks;  // empty: rest rotation
    std::vector<PositionKey> hipsTrack;                                    // empty: standing hips

    // Root motion in the root's local frame: x right, y up, z forward (m/s); turn rate in deg/s.
    FloatCurve velocityX, velocityY, velocityZ, turnRate;

    std::map<std::string, FloatCurve> curves;
    std::vector<AnimEvent> events;  // sorted by time

    // Writes every bone of the pose at normalised time t (already wrapped or clamped into 0..1).
    void Sample(float t, Pose& out) const;
    // Root motion between two normalised times of one pass through the clip (0 <= from <= to <= 1).
    RootMotionDelta RootMotion(float from, float to) const;
    bool HasRootMotion() const;
    // Average forward speed over the clip, m/s (for tuning and tests).
    float AverageSpeed() const;

    void SortEvents();
};

}  // namespace platform
