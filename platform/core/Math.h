#pragma once
// The game's maths helpers on GLM. World convention: left-handed, +Y up, +Z forward, +X right,
// metres and seconds; angles in degrees at this interface. Euler angles compose as yaw (Y) after
// pitch (X) after roll (Z) and read back in [0, 360). Interpolations clamp t to [0, 1] and t >= 1
// gives exactly the goal; near-zero directions never produce NaN.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace platform::math {

inline constexpr float kEpsilon = 1e-5f;  // vector equality tolerance, metres
inline constexpr glm::vec3 kForward{0, 0, 1};
inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kRight{1, 0, 0};

float Clamp01(float t);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float value);  // 0 when a == b
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);  // normalised lerp
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// "step / distance" as a lerp factor that snaps to 1 within kEpsilon and never divides by zero.
float StepFactor(float step, float distance);

bool Approximately(const glm::vec3& a, const glm::vec3& b);  // |a - b| < 1e-5
bool Approximately(const glm::quat& a, const glm::quat& b);  // |dot| >= 1 - 1e-6
bool Approximately(float a, float b);

glm::vec3 SafeNormalize(const glm::vec3& v);              // zero for near-zero input
float Angle(const glm::vec3& from, const glm::vec3& to);  // degrees, 0..180
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);  // degrees
float Angle(const glm::quat& a, const glm::quat& b);                                   // degrees, 0..180
float DeltaAngle(float current, float target);                                         // degrees, -180..180
float Repeat(float t, float length);                                                   // 0 <= result < length
float WrapAngle360(float degrees);                                                     // [0, 360)

glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float x, float y, float z);
glm::vec3 ToEuler(const glm::quat& q);  // each in [0, 360)
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Rotation whose +Z looks along `forward` with +Y towards `up`. A near-zero forward returns `fallback`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp,
                       const glm::quat& fallback = glm::quat(1, 0, 0, 0));
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat YawOnly(const glm::quat& q);  // x and z zeroed and renormalised

// Round half away from zero, then format with at least `digits` digits and no "-0".
std::string PadNumber(float value, int digits);

}  // namespace platform::math
