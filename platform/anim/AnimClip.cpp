/*
 * Evaluates a clip at normalised times: sampling turns the key tracks into a pose, while root
 * motion integrates the velocity and turn curves between two times. Sampling relies on keys sorted
 * by time and holds the end values outside a track's range rather than blending last to first.
 * Curve integrals run over normalised time, so multiplying by the duration in seconds gives metres
 * and degrees.
 */
#include "platform/anim/AnimClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/HumanoidRig.h"

namespace platform {
namespace {

// Index of the first key strictly later than t. Callers have already handled t at or beyond either
// end, so this key and the one before it both exist. With keys at 0, 0.5, 0.5 and 1, t = 0.5 gives
// 3, so the later duplicate starts the segment.
template <typename Key>
std::size_t SegmentFor(const std::vector<Key>& keys, float t) {
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    return static_cast<std::size_t>(hi - keys.begin());
}

glm::quat SampleRotation(const std::vector<RotationKey>& keys, float t) {
    if (keys.empty()) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    const std::size_t hi = SegmentFor(keys, t);
    const RotationKey& a = keys[hi - 1];
    const RotationKey& b = keys[hi];
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    return glm::slerp(a.value, b.value, u);
}

// Needs at least one key; Sample checks for an empty track before calling.
glm::vec3 SamplePosition(const std::vector<PositionKey>& keys, float t) {
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    const std::size_t hi = SegmentFor(keys, t);
    const PositionKey& a = keys[hi - 1];
    const PositionKey& b = keys[hi];
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, u);
}

}  // namespace

// Turning (0, 0, 1) by 90 degrees gives (1, 0, 0); height is unchanged.
glm::vec3 RotateYaw(const glm::vec3& v, float yawDegrees) {
    const float r = glm::radians(yawDegrees);
    const float c = std::cos(r);
    const float s = std::sin(r);
    // Positive yaw turns right: +Z rotates towards +X in our left-handed, y-up world.
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

void AnimClip::Sample(float t, Pose& out) const {
    for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
        out.rotations[i] = SampleRotation(rotationTracks[i], t);
    }
    out.hipsPosition =
        hipsTrack.empty() ? HumanoidRig::RestOffset(HumanBone::Hips) : SamplePosition(hipsTrack, t);
}

// A step that wraps, such as 0.9 to 0.1, yields no motion, so a caller must split it at the loop
// point.
RootMotionDelta AnimClip::RootMotion(float from, float to) const {
    RootMotionDelta d;
    if (to <= from) {
        return d;
    }
    // The turn is integrated first so the travelled distance can follow the turning heading: a clip
    // that walks while it turns traces an arc, not a chord.
    const float yawTotal = turnRate.Integrate(from, to) * duration;
    if (std::abs(yawTotal) < 1e-4f) {
        d.position = glm::vec3(velocityX.Integrate(from, to), velocityY.Integrate(from, to),
                               velocityZ.Integrate(from, to)) *
                     duration;
    } else {
        constexpr int kSteps = 8;
        float yaw = 0.0f;
        const float h = (to - from) / kSteps;
        // Each slice moves along the heading at its middle: a steady 80 degree turn uses 5, 15, 25
        // and so on up to 75.
        for (int s = 0; s < kSteps; ++s) {
            const float a = from + h * static_cast<float>(s);
            const float b = a + h;
            const float midYaw = yaw + turnRate.Integrate(a, a + h * 0.5f) * duration;
            const glm::vec3 local(velocityX.Integrate(a, b), velocityY.Integrate(a, b),
                                  velocityZ.Integrate(a, b));
            d.position += RotateYaw(local, midYaw) * duration;
            yaw += turnRate.Integrate(a, b) * duration;
        }
    }
    d.yaw = yawTotal;
    return d;
}

bool AnimClip::HasRootMotion() const {
    return !velocityX.Empty() || !velocityY.Empty() || !velocityZ.Empty() || !turnRate.Empty();
}

// Over the whole 0..1 range the integral is already the mean, so the duration does not enter; a
// backward clip gives a negative value.
float AnimClip::AverageSpeed() const { return velocityZ.Integrate(0.0f, 1.0f); }

// Stable, so events at the same time keep the order in which they were added.
void AnimClip::SortEvents() {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
}

}  // namespace platform
