#pragma once
// The tools the humanoid's clips are made with in code: Euler angles, eased keys, a baker that samples
// a pose function into a clip's tracks, feet and hands put in place by IK, relaxed arms, and the two
// clip shapes every kind of character reuses (a locomotion cycle with planted feet, a breathing idle).
// HumanoidClips makes the engine's generic clips with them; a game makes its own clips the same way and
// adds them with ClipLibrary::AddHumanoidClips.

#include <functional>
#include <initializer_list>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/anim/AnimClip.h"
#include "platform/anim/Pose.h"

namespace platform {

class ClipMaker {
public:
    static constexpr float kPi = 3.14159265358979f;
    static constexpr float kHipHalfWidth = 0.095f;  // metres, hip joint to body centre

    // Degrees, applied yaw (Y) then pitch (X) then roll (Z). For a bone hanging down, a negative pitch
    // swings its end forward and a positive roll swings it to the right.
    static glm::quat Euler(float pitch, float yaw = 0.0f, float roll = 0.0f);
    // Smoothstep of x clamped into 0..1.
    static float Smooth(float x);
    // Eases between keyed values: (time, value) pairs, times ascending in 0..1.
    static float Keys(std::initializer_list<std::pair<float, float>> keys, float t);

    // Samples a pose function into keys for every bone and the hips; `samples` intervals over the clip.
    static void Bake(AnimClip& clip, int samples, const std::function<void(float, Pose&)>& poseAt);

    // Puts the ankle on `ankle` (root space) with the knee bending forward; the toe pitched by degrees.
    static void PlantFoot(Pose& p, HumanBone foot, const glm::vec3& ankle, float toePitch = 0.0f);
    static void PlaceHand(Pose& p, HumanBone hand, const glm::vec3& target, const glm::vec3& elbowPole);
    // Arms hanging relaxed, a little away from the body; swings and elbow bend in degrees.
    static void RelaxedArms(Pose& p, float swingLeft, float swingRight, float elbow);
    // Hand targets are in root space, so the IK needs the hips where a standing body has them (upper-body
    // clips leave the hips to the legs' layer, which crouches or runs them as it likes).
    static void StandForHands(Pose& p);

    struct Gait {
        const char* name;
        float speed;          // m/s along `direction`
        glm::vec2 direction;  // (x, z), unit
        float cycle;          // seconds per two steps
        float stance;         // share of the cycle a foot is on the ground
        float hipsHeight;     // metres
        float bob;            // metres; positive: highest at mid-stance (walking), negative: lowest (running)
        float lift;           // metres, swing foot clearance
        float lean;           // degrees forward
        float armSwing;       // degrees
        float elbow;          // degrees
        float stanceWidth;    // metres added to each foot's sideways offset
    };
    // A looping cycle whose feet stay planted in the world at the gait's root-motion speed.
    static AnimClip Locomotion(const Gait& g);
    // A looping idle of one slow breath; hips height in metres, lean in degrees forward.
    static AnimClip Idle(const char* name, float hipsHeight, float lean, bool crouched);
};

}  // namespace platform
