/*
 * Stateless functions on scalars, vectors and rotations. Interpolations clamp their factor first,
 * and the stepping functions return the target itself once it is within reach, so repeated steps
 * settle instead of overshooting. Small thresholds and clamps guard the divisions and the acos
 * calls. Comparisons and angles treat the quaternions q and -q as the same rotation.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform::math {

float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

float Lerp(float a, float b, float t) {
    t = Clamp01(t);
    return t >= 1 ? b : a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0;
    return Clamp01((value - a) / (b - a));
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = Clamp01(t);
    return t >= 1 ? b : a + (b - a) * t;
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    if (t >= 1) return b;
    return glm::normalize(glm::slerp(a, b, t));
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    if (t >= 1) return b;
    // q and -q are the same rotation; flipping b when the dot is negative blends along the shorter
    // arc.
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                    a.z + (bb.z - a.z) * t));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDistanceDelta || dist <= kEpsilon) return target;
    return current + d / dist * maxDistanceDelta;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 0) return to;
    // With 90 degrees to go and maxDegrees 30 the factor is 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float StepFactor(float step, float distance) {
    if (distance <= kEpsilon) return 1;
    if (!(step > 0)) return 0;
    return Clamp01(step / distance);
}

bool Approximately(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < kEpsilon; }
bool Approximately(const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) >= 1 - 1e-6f; }
bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : glm::vec3(0);
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -a : a;
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // The dot is the cosine of half the angle, hence the doubling; its absolute value picks the
    // shorter way round. Rotations less than about 0.16 degrees apart give 0, so RotateTowards
    // jumps to its goal there.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1 - 1e-6f ? 0 : glm::degrees(std::acos(d) * 2);
}

float Repeat(float t, float length) {
    if (length <= 0) return 0;
    float r = t - std::floor(t / length) * length;
    // A tiny negative t can round up to the full length: -1e-9 with length 360 gives r = 360,
    // which must become 0 to stay below length.
    return r >= length ? 0 : r;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 repeats to 20; from 10 to 350, 340 becomes -20. Exactly half a turn
    // stays +180.
    float d = Repeat(target - current, 360);
    return d > 180 ? d - 360 : d;
}

float WrapAngle360(float degrees) { return Repeat(degrees, 360); }

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), SafeNormalize(axis));
}

glm::quat Euler(const glm::vec3& d) {
    // Applied roll first, then pitch, then yaw (extrinsic Z, X, Y).
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}
glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }

glm::vec3 ToEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; for R = Ry * Rx * Rz the element (row 1, col 2) is -sin(x).
    float sx = -m[2][1];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking almost straight up or down, yaw and roll turn about the same axis and cannot be
        // told apart, so the whole turn is read as yaw and roll is 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapAngle360(glm::degrees(x)), WrapAngle360(glm::degrees(y)), WrapAngle360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up, const glm::quat& fallback) {
    glm::vec3 f = SafeNormalize(forward);
    if (f == glm::vec3(0)) return fallback;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < kEpsilon) {
        // Looking straight along `up`: pick any perpendicular right.
        r = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
        // The second cross leads back to the helper axis: for f = +Y, X x Y = Z, then Y x Z = X.
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 a = SafeNormalize(from), b = SafeNormalize(to);
    if (a == glm::vec3(0) || b == glm::vec3(0)) return glm::quat(1, 0, 0, 0);
    float d = glm::dot(a, b);
    if (d > 1 - 1e-6f) return glm::quat(1, 0, 0, 0);
    // Opposite directions leave no axis in the cross product, so any perpendicular one serves for
    // the half turn; kUp steps in when a lies along kRight.
    if (d < -1 + 1e-6f) {
        glm::vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < kEpsilon) axis = glm::cross(kUp, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(a, b);
    // 1 + cos and the cross product are in the ratio of the half angle's cosine and sine: at 90
    // degrees, 1 and a unit axis normalise to 0.707 each.
    return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}

glm::quat YawOnly(const glm::quat& q) {
    glm::quat y(q.w, 0, q.y, 0);
    float len = glm::length(y);
    return len < 1e-8f ? glm::quat(1, 0, 0, 0) : y / len;
}

std::string PadNumber(float value, int digits) {
    double r = std::round(static_cast<double>(value));  // half away from zero
    long long n = static_cast<long long>(r);
    char buf[64];
    // The sign is printed apart so that `digits` counts digits only: -3.5 with 2 digits rounds to
    // -4 and gives "-04".
    if (n < 0)
        std::snprintf(buf, sizeof buf, "-%0*lld", digits, -n);
    else
        std::snprintf(buf, sizeof buf, "%0*lld", digits, n);
    return buf;
}

}  // namespace platform::math
