#include "platform/anim/HumanoidClips.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/IKSolver.h"

namespace platform {
namespace {

using H = HumanBone;
constexpr float kPi = 3.14159265358979f;
constexpr float kHipHalfWidth = 0.095f;  // metres, hip joint to body centre

// Degrees, applied yaw (Y) then pitch (X) then roll (Z). For a bone hanging down, a negative pitch
// swings its end forward and a positive roll swings it to the right.
glm::quat Euler(float pitch, float yaw = 0.0f, float roll = 0.0f) {
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
}

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Eases between keyed values: (time, value) pairs, times ascending in 0..1.
float Keys(std::initializer_list<std::pair<float, float>> keys, float t) {
    auto it = keys.begin();
    if (t <= it->first) {
        return it->second;
    }
    for (auto prev = it++; it != keys.end(); prev = it++) {
        if (t <= it->first) {
            const float u = (t - prev->first) / std::max(it->first - prev->first, 1e-6f);
            return prev->second + (it->second - prev->second) * Smooth(u);
        }
    }
    return (keys.end() - 1)->second;
}

// Samples a pose function into keys for every bone and the hips; `samples` intervals over the clip.
void Bake(AnimClip& clip, int samples, const std::function<void(float, Pose&)>& poseAt) {
    for (auto& track : clip.rotationTracks) {
        track.clear();
    }
    clip.hipsTrack.clear();
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        Pose p;
        poseAt(t, p);
        for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
            clip.rotationTracks[b].push_back({t, glm::normalize(p.rotations[b])});
        }
        clip.hipsTrack.push_back({t, p.hipsPosition});
    }
}

void PlantFoot(Pose& p, H foot, const glm::vec3& ankle, float toePitch = 0.0f) {
    const H knee = static_cast<H>(HumanoidRig::Parent(foot));
    const glm::vec3 pole = IKSolver::JointPosition(p, knee) + glm::vec3(0.0f, 0.0f, 1.0f);
    IKSolver::SolveTwoBone(p, foot, ankle, 1.0f, pole);
    IKSolver::SetModelRotation(p, foot, Euler(toePitch), 1.0f);
}

void PlaceHand(Pose& p, H hand, const glm::vec3& target, const glm::vec3& elbowPole) {
    IKSolver::SolveTwoBone(p, hand, target, 1.0f, elbowPole);
}

// Arms hanging relaxed, a little away from the body.
void RelaxedArms(Pose& p, float swingLeft, float swingRight, float elbow) {
    p[H::LeftUpperArm] = Euler(-swingLeft, 0.0f, -7.0f);
    p[H::RightUpperArm] = Euler(-swingRight, 0.0f, 7.0f);
    p[H::LeftLowerArm] = Euler(-elbow - std::max(swingLeft, 0.0f) * 0.6f);
    p[H::RightLowerArm] = Euler(-elbow - std::max(swingRight, 0.0f) * 0.6f);
    p[H::LeftHand] = Euler(0.0f, 0.0f, -5.0f);
    p[H::RightHand] = Euler(0.0f, 0.0f, 5.0f);
}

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

AnimClip Locomotion(const Gait& g) {
    AnimClip clip;
    clip.name = g.name;
    clip.duration = g.cycle;
    clip.loop = true;
    clip.velocityX = FloatCurve::Constant(g.speed * g.direction.x);
    clip.velocityZ = FloatCurve::Constant(g.speed * g.direction.y);
    const float halfTravel = g.speed * g.stance * g.cycle * 0.5f;
    const glm::vec3 dir(g.direction.x, 0.0f, g.direction.y);

    // Position of one foot along its cycle: on the ground it slides back at exactly the root speed, so
    // it stays put in the world; in the air it swings forward on a smooth arc.
    auto foot = [&](float u, float side, float& along) {
        u -= std::floor(u);
        float lift = 0.0f;
        if (u < g.stance) {
            along = halfTravel - 2.0f * halfTravel * (u / g.stance);
        } else {
            const float s = (u - g.stance) / (1.0f - g.stance);
            along = -halfTravel + 2.0f * halfTravel * Smooth(s);
            lift = g.lift * std::sin(kPi * s);
        }
        return glm::vec3(side * (kHipHalfWidth + g.stanceWidth), HumanoidRig::kAnkleHeight + lift, 0.0f) +
               dir * along;
    };

    Bake(clip, 32, [&](float t, Pose& p) {
        const float w = 2.0f * kPi * t;
        float alongL = 0.0f;
        float alongR = 0.0f;
        const glm::vec3 left = foot(t, -1.0f, alongL);
        const glm::vec3 right = foot(t + 0.5f, 1.0f, alongR);
        p.hipsPosition = glm::vec3(0.02f * std::sin(w),
                                   g.hipsHeight + g.bob * std::cos(2.0f * (w - kPi * g.stance)), 0.0f);
        // Pelvis turns with the forward leg, chest against it; the spine leans into the speed.
        const float twist = 6.0f * std::sin(w) * g.direction.y;
        p[H::Hips] = Euler(g.lean * 0.3f, -twist);
        p[H::Spine] = Euler(g.lean * 0.35f, twist * 0.5f);
        p[H::Chest] = Euler(g.lean * 0.35f, twist * 0.7f);
        p[H::Neck] = Euler(-g.lean * 0.5f);
        p[H::Head] = Euler(-g.lean * 0.3f + 2.0f * std::sin(2.0f * w));
        const float norm = halfTravel > 1e-4f ? 1.0f / halfTravel : 0.0f;
        // An arm swings with the opposite leg.
        RelaxedArms(p, g.armSwing * alongR * norm * g.direction.y, g.armSwing * alongL * norm * g.direction.y,
                    g.elbow);
        PlantFoot(p, H::LeftFoot, left, left.y > HumanoidRig::kAnkleHeight + 1e-3f ? -10.0f : 0.0f);
        PlantFoot(p, H::RightFoot, right, right.y > HumanoidRig::kAnkleHeight + 1e-3f ? -10.0f : 0.0f);
    });
    return clip;
}

AnimClip Idle(const char* name, float hipsHeight, float lean, bool crouched) {
    AnimClip clip;
    clip.name = name;
    clip.duration = 3.6f;  // one slow breath
    clip.loop = true;
    Bake(clip, 24, [&](float t, Pose& p) {
        const float breath = std::sin(2.0f * kPi * t);
        p.hipsPosition =
            glm::vec3(0.01f * std::sin(2.0f * kPi * t + 1.0f), hipsHeight - 0.004f * breath, 0.0f);
        p[H::Hips] = Euler(lean * 0.4f, 0.0f, 1.5f * std::sin(2.0f * kPi * t + 1.0f));
        p[H::Spine] = Euler(lean * 0.3f + 1.2f * breath);
        p[H::Chest] = Euler(lean * 0.3f - 2.0f * breath);
        p[H::Neck] = Euler(-lean * 0.6f + 0.8f * breath);
        p[H::Head] = Euler(-lean * 0.2f, 4.0f * std::sin(2.0f * kPi * t * 2.0f + 0.5f));
        RelaxedArms(p, 2.0f + 1.5f * breath, 2.0f + 1.5f * breath, crouched ? 35.0f : 8.0f);
        p[H::LeftUpperArm] = p[H::LeftUpperArm] * Euler(0.0f, 0.0f, -1.0f * breath);
        p[H::RightUpperArm] = p[H::RightUpperArm] * Euler(0.0f, 0.0f, 1.0f * breath);
        const float spread = crouched ? 0.05f : 0.02f;
        PlantFoot(p, H::LeftFoot,
                  {-kHipHalfWidth - spread, HumanoidRig::kAnkleHeight, crouched ? 0.12f : 0.03f});
        PlantFoot(p, H::RightFoot,
                  {kHipHalfWidth + spread, HumanoidRig::kAnkleHeight, crouched ? -0.18f : -0.03f});
    });
    return clip;
}

// Upper-body pose holding a gun: hands put on the weapon by IK, elbows out and down.
// Hand targets are in root space, so the IK needs the hips where a standing body has them (upper-body
// clips leave the hips to the legs' layer, which crouches or runs them as it likes).
void StandForHands(Pose& p) {
    p.hipsPosition = glm::vec3(0.0f, HumanoidRig::kStandingHipsHeight - 0.02f, 0.0f);
}

void HoldWeapon(Pose& p, bool rifle, float recoil, float sway) {
    StandForHands(p);
    p[H::Spine] = Euler(4.0f, rifle ? 8.0f : 0.0f);
    p[H::Chest] = Euler(3.0f + sway, rifle ? 10.0f : 0.0f);
    p[H::Neck] = Euler(-4.0f, rifle ? -12.0f : 0.0f);
    p[H::Head] = Euler(-2.0f - sway, rifle ? -6.0f : 0.0f);
    if (rifle) {
        PlaceHand(p, H::RightHand, {0.14f, 1.38f, 0.2f - recoil}, {0.55f, 0.9f, -0.1f});
        PlaceHand(p, H::LeftHand, {0.02f, 1.37f, 0.52f - recoil}, {-0.45f, 0.8f, 0.2f});
        // The gun lies along the hand's -Y: a model pitch of -90° points it straight ahead.
        IKSolver::SetModelRotation(p, H::RightHand, Euler(-90.0f, rifle ? 2.0f : 0.0f), 1.0f);
        IKSolver::SetModelRotation(p, H::LeftHand, Euler(-80.0f, 20.0f), 1.0f);
    } else {
        PlaceHand(p, H::RightHand, {0.06f, 1.36f, 0.52f - recoil}, {0.5f, 0.9f, 0.0f});
        PlaceHand(p, H::LeftHand, {0.02f, 1.34f, 0.50f - recoil}, {-0.5f, 0.9f, 0.0f});
        IKSolver::SetModelRotation(p, H::RightHand, Euler(-90.0f), 1.0f);
        IKSolver::SetModelRotation(p, H::LeftHand, Euler(-88.0f), 1.0f);
    }
}

AnimClip Aim(const char* name, bool rifle) {
    AnimClip clip;
    clip.name = name;
    clip.duration = 2.4f;
    clip.loop = true;
    Bake(clip, 12, [&](float t, Pose& p) { HoldWeapon(p, rifle, 0.0f, 0.6f * std::sin(2.0f * kPi * t)); });
    return clip;
}

AnimClip Fire(const char* name, bool rifle) {
    AnimClip clip;
    clip.name = name;
    clip.duration = rifle ? 0.12f : 0.25f;  // one kick per shot at the fastest rate
    clip.loop = true;
    clip.curves["FireFree"] = FloatCurve::Constant(1.0f);
    Bake(clip, 6, [&](float t, Pose& p) {
        const float kick = Keys({{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}}, t);
        HoldWeapon(p, rifle, 0.04f * kick, -3.0f * kick);
    });
    return clip;
}

AnimClip Reload(const char* name, bool rifle) {
    AnimClip clip;
    clip.name = name;
    clip.duration = rifle ? 2.0f : 1.4f;
    clip.loop = false;
    // Busy for the whole clip: the weapon code waits for this to fall to 0 before it trusts the hands.
    clip.curves["BZWep"] = FloatCurve({{0.0f, 1.0f}, {0.96f, 1.0f}, {1.0f, 0.0f}});
    clip.events.push_back({"MagOut", 0.3f});
    clip.events.push_back({"MagIn", 0.7f});
    Bake(clip, 20, [&](float t, Pose& p) {
        HoldWeapon(p, rifle, 0.0f, 0.0f);
        // The support hand drops to the belt for a fresh magazine and comes back.
        const float away =
            Keys({{0.0f, 0.0f}, {0.15f, 0.0f}, {0.35f, 1.0f}, {0.6f, 1.0f}, {0.85f, 0.0f}, {1.0f, 0.0f}}, t);
        const glm::vec3 onGun = rifle ? glm::vec3(0.02f, 1.37f, 0.52f) : glm::vec3(0.02f, 1.34f, 0.5f);
        const glm::vec3 belt(-0.18f, 1.0f, 0.12f);
        PlaceHand(p, H::LeftHand, glm::mix(onGun, belt, away), {-0.5f, 0.8f, 0.0f});
        p[H::Chest] = p[H::Chest] * Euler(6.0f * away, -8.0f * away);
        p[H::Head] =
            p[H::Head] * Euler(12.0f * Keys({{0.0f, 0.0f}, {0.2f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}}, t));
    });
    return clip;
}

AnimClip Throw() {
    AnimClip clip;
    clip.name = "throw";
    clip.duration = 1.0f;
    clip.loop = false;
    clip.curves["BZWep"] = FloatCurve({{0.0f, 1.0f}, {0.95f, 1.0f}, {1.0f, 0.0f}});
    AnimEvent take{"GrenadeAnimationEvent", 0.2f, AnimEventArg::String};
    take.stringValue = "Take";
    AnimEvent release{"GrenadeAnimationEvent", 0.55f, AnimEventArg::String};
    release.stringValue = "Throw";
    clip.events = {take, release};
    Bake(clip, 20, [&](float t, Pose& p) {
        const float windUp =
            Keys({{0.0f, 0.0f}, {0.4f, 1.0f}, {0.55f, -0.6f}, {0.8f, -0.3f}, {1.0f, 0.0f}}, t);
        p[H::Spine] = Euler(-6.0f * windUp, 10.0f * windUp);
        p[H::Chest] = Euler(-8.0f * windUp, 18.0f * windUp);
        p[H::RightUpperArm] = Euler(40.0f * windUp - 20.0f, 0.0f, 60.0f + 40.0f * std::max(windUp, 0.0f));
        p[H::RightLowerArm] = Euler(-70.0f * std::max(windUp, 0.2f));
        p[H::LeftUpperArm] = Euler(-50.0f * std::max(windUp, 0.0f), 0.0f, -15.0f);
        p[H::LeftLowerArm] = Euler(-30.0f);
    });
    return clip;
}

AnimClip Punch() {
    AnimClip clip;
    clip.name = "punch";
    clip.duration = 0.6f;
    clip.loop = false;
    clip.curves["BZWep"] = FloatCurve({{0.0f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}});
    clip.events = {{"FistOn", 0.3f}, {"FistOff", 0.6f}};
    Bake(clip, 12, [&](float t, Pose& p) {
        const float jab = Keys({{0.0f, 0.0f}, {0.35f, 1.0f}, {0.55f, 1.0f}, {1.0f, 0.0f}}, t);
        StandForHands(p);
        p[H::Chest] = Euler(4.0f, -20.0f * jab);
        p[H::LeftUpperArm] = Euler(-40.0f, 0.0f, -10.0f);
        p[H::LeftLowerArm] = Euler(-110.0f);
        PlaceHand(p, H::RightHand,
                  glm::mix(glm::vec3(0.15f, 1.25f, 0.15f), glm::vec3(0.05f, 1.4f, 0.62f), jab),
                  {0.6f, 1.0f, -0.2f});
    });
    return clip;
}

AnimClip Roll() {
    AnimClip clip;
    clip.name = "roll";
    clip.duration = 0.9f;
    clip.loop = false;
    clip.velocityZ = FloatCurve({{0.0f, 3.2f}, {0.7f, 3.2f}, {1.0f, 0.6f}});
    Bake(clip, 36, [&](float t, Pose& p) {
        const float tuck = Keys({{0.0f, 0.0f}, {0.15f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}}, t);
        const float spin = 360.0f * Smooth((t - 0.12f) / 0.66f);
        p.hipsPosition = glm::vec3(0.0f,
                                   Keys({{0.0f, HumanoidRig::kStandingHipsHeight - 0.05f},
                                         {0.15f, 0.55f},
                                         {0.45f, 0.35f},
                                         {0.8f, 0.5f},
                                         {1.0f, HumanoidRig::kStandingHipsHeight - 0.05f}},
                                        t),
                                   0.0f);
        p[H::Hips] = Euler(spin);
        p[H::Spine] = Euler(30.0f * tuck);
        p[H::Chest] = Euler(25.0f * tuck);
        p[H::Neck] = Euler(30.0f * tuck);
        p[H::LeftUpperLeg] = Euler(-110.0f * tuck);
        p[H::RightUpperLeg] = Euler(-100.0f * tuck);
        p[H::LeftLowerLeg] = Euler(125.0f * tuck);
        p[H::RightLowerLeg] = Euler(120.0f * tuck);
        p[H::LeftUpperArm] = Euler(-70.0f * tuck, 0.0f, -10.0f);
        p[H::RightUpperArm] = Euler(-70.0f * tuck, 0.0f, 10.0f);
        p[H::LeftLowerArm] = Euler(-80.0f * tuck);
        p[H::RightLowerArm] = Euler(-80.0f * tuck);
    });
    return clip;
}

AnimClip Hurt() {
    AnimClip clip;
    clip.name = "hurt";
    clip.duration = 0.45f;
    clip.loop = false;
    Bake(clip, 12, [&](float t, Pose& p) {
        const float hit = Keys({{0.0f, 0.0f}, {0.15f, 1.0f}, {1.0f, 0.0f}}, t);
        p.hipsPosition =
            glm::vec3(0.0f, HumanoidRig::kStandingHipsHeight - 0.03f - 0.04f * hit, -0.03f * hit);
        p[H::Spine] = Euler(-10.0f * hit, 5.0f * hit);
        p[H::Chest] = Euler(-14.0f * hit, 8.0f * hit);
        p[H::Head] = Euler(-18.0f * hit, 0.0f, 6.0f * hit);
        RelaxedArms(p, -15.0f * hit, -10.0f * hit, 20.0f + 30.0f * hit);
        PlantFoot(p, H::LeftFoot, {-kHipHalfWidth - 0.02f, HumanoidRig::kAnkleHeight, 0.03f});
        PlantFoot(p, H::RightFoot, {kHipHalfWidth + 0.02f, HumanoidRig::kAnkleHeight, -0.05f});
    });
    return clip;
}

AnimClip Death() {
    AnimClip clip;
    clip.name = "death";
    clip.duration = 1.6f;
    clip.loop = false;
    clip.velocityZ = FloatCurve({{0.0f, -0.8f}, {0.45f, -0.6f}, {0.6f, 0.0f}, {1.0f, 0.0f}});
    Bake(clip, 24, [&](float t, Pose& p) {
        const float fall = Keys({{0.0f, 0.0f}, {0.2f, 0.15f}, {0.6f, 1.0f}, {1.0f, 1.0f}}, t);
        const float buckle = Keys({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.6f, 0.3f}, {1.0f, 0.1f}}, t);
        p.hipsPosition =
            glm::vec3(0.0f, glm::mix(HumanoidRig::kStandingHipsHeight, 0.14f, fall), -0.1f * fall);
        p[H::Hips] = Euler(-88.0f * fall);
        p[H::Spine] = Euler(-6.0f * fall);
        p[H::Head] = Euler(-20.0f * buckle, 25.0f * fall);
        p[H::LeftUpperLeg] = Euler(-60.0f * buckle - 88.0f * fall * 0.0f, 0.0f, -8.0f * fall);
        p[H::RightUpperLeg] = Euler(-30.0f * buckle, 0.0f, 12.0f * fall);
        p[H::LeftLowerLeg] = Euler(90.0f * buckle);
        p[H::RightLowerLeg] = Euler(50.0f * buckle);
        p[H::LeftUpperArm] = Euler(-40.0f * buckle, 0.0f, -20.0f - 50.0f * fall);
        p[H::RightUpperArm] = Euler(-30.0f * buckle, 0.0f, 20.0f + 60.0f * fall);
        p[H::LeftLowerArm] = Euler(-40.0f * buckle);
        p[H::RightLowerArm] = Euler(-25.0f);
    });
    return clip;
}

// A parkour move: the root rises and moves forward by keyed root motion, the body tucks over the
// obstacle, and the curves tell the game a move runs and how to shape the capsule.
AnimClip Parkour(const char* name, float duration, float rise, float forward, float drop) {
    AnimClip clip;
    clip.name = name;
    clip.duration = duration;
    clip.loop = false;
    const float up = rise / (0.4f * duration);
    const float down = drop / (0.3f * duration);
    clip.velocityY = FloatCurve({{0.0f, 0.0f},
                                 {0.05f, up},
                                 {0.45f, up},
                                 {0.5f, 0.0f},
                                 {0.6f, 0.0f},
                                 {0.65f, -down},
                                 {0.95f, -down},
                                 {1.0f, 0.0f}});
    clip.velocityZ = FloatCurve::Constant(forward / duration);
    clip.curves["ParkourState"] = FloatCurve({{0.0f, 0.0f}, {0.02f, 1.0f}, {0.95f, 1.0f}, {1.0f, 0.0f}});
    clip.curves["ColY"] = FloatCurve({{0.0f, 0.9f}, {0.2f, 1.2f}, {0.8f, 1.2f}, {1.0f, 0.9f}});
    clip.curves["ColH"] = FloatCurve({{0.0f, 1.76f}, {0.2f, 1.0f}, {0.8f, 1.0f}, {1.0f, 1.76f}});
    clip.curves["ColOff"] =
        FloatCurve({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 1.0f}, {0.7f, 0.0f}, {1.0f, 0.0f}});
    Bake(clip, 24, [&](float t, Pose& p) {
        const float tuck = Keys({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.65f, 1.0f}, {1.0f, 0.0f}}, t);
        const float reach = Keys({{0.0f, 0.0f}, {0.1f, 1.0f}, {0.45f, 1.0f}, {0.6f, 0.0f}}, t);
        p.hipsPosition = glm::vec3(0.0f, HumanoidRig::kStandingHipsHeight - 0.25f * tuck, 0.0f);
        p[H::Spine] = Euler(25.0f * tuck);
        p[H::Chest] = Euler(15.0f * tuck);
        p[H::Neck] = Euler(-25.0f * tuck);
        p[H::LeftUpperLeg] = Euler(-95.0f * tuck, 0.0f, -10.0f * tuck);
        p[H::RightUpperLeg] = Euler(-70.0f * tuck, 0.0f, 15.0f * tuck);
        p[H::LeftLowerLeg] = Euler(110.0f * tuck);
        p[H::RightLowerLeg] = Euler(90.0f * tuck);
        // The left hand reaches for the top edge: target matching pins it there.
        p[H::LeftUpperArm] = Euler(-100.0f * reach, 0.0f, -10.0f);
        p[H::LeftLowerArm] = Euler(-20.0f * reach);
        p[H::RightUpperArm] = Euler(-60.0f * reach, 0.0f, 20.0f);
        p[H::RightLowerArm] = Euler(-40.0f);
    });
    return clip;
}

// A swagger on the spot: the chest puffs out and the head tips back, then the right arm comes up and
// beckons twice with the forearm while the left fist rests on the hip. Upper body only in the game.
AnimClip Taunt() {
    AnimClip clip;
    clip.name = "taunt";
    clip.duration = 2.0f;
    clip.loop = false;
    Bake(clip, 40, [&](float t, Pose& p) {
        const float puff = Keys({{0.0f, 0.0f}, {0.2f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}}, t);
        const float raise =
            Keys({{0.0f, 0.0f}, {0.15f, 0.0f}, {0.35f, 1.0f}, {0.8f, 1.0f}, {0.95f, 0.0f}}, t);
        // Two beckons between 0.35 and 0.8: the forearm curls in and opens again.
        const float beckonPhase = std::clamp((t - 0.35f) / 0.45f, 0.0f, 1.0f);
        const float beckon = raise * 0.5f * (1.0f - std::cos(4.0f * kPi * beckonPhase));
        p.hipsPosition = glm::vec3(0.0f, HumanoidRig::kStandingHipsHeight - 0.02f, -0.01f * puff);
        p[H::Hips] = Euler(-2.0f * puff);
        p[H::Spine] = Euler(-6.0f * puff, 6.0f * puff);
        p[H::Chest] = Euler(-10.0f * puff, 8.0f * puff);
        p[H::Neck] = Euler(4.0f * puff);
        p[H::Head] = Euler(-8.0f * puff + 3.0f * beckon, -10.0f * puff, 4.0f * puff);
        // Left fist onto the hip, elbow out to the side.
        RelaxedArms(p, 2.0f, 2.0f, 8.0f);
        const glm::vec3 hanging = IKSolver::JointPosition(p, H::LeftHand);
        PlaceHand(p, H::LeftHand, glm::mix(hanging, glm::vec3(-0.21f, 1.0f, -0.02f), puff),
                  {-0.7f, 1.2f, -0.25f});
        // Right arm forward and up, palm up; the beckon bends the elbow.
        p[H::RightUpperArm] = Euler(-75.0f * raise, -20.0f * raise, 7.0f + 18.0f * raise);
        p[H::RightLowerArm] = Euler(-8.0f - 25.0f * raise - 70.0f * beckon);
        p[H::RightHand] = Euler(-20.0f * beckon, 0.0f, 5.0f + 80.0f * raise);
        PlantFoot(p, H::LeftFoot, {-kHipHalfWidth - 0.04f, HumanoidRig::kAnkleHeight, 0.04f});
        PlantFoot(p, H::RightFoot, {kHipHalfWidth + 0.04f, HumanoidRig::kAnkleHeight, -0.04f});
    });
    return clip;
}

// The energy drink: the right hand brings the bottle up to the mouth, the head tips back for two
// swallows and the hand comes down again. The hands are busy throughout (BZWep), so the weapon code
// does not cycle weapons meanwhile; the bottle itself is shown and hidden by the drink state's
// behaviour on entering and leaving the state, so the clip needs no events.
AnimClip Drink() {
    AnimClip clip;
    clip.name = "drink";
    clip.duration = 1.6f;
    clip.loop = false;
    clip.curves["BZWep"] = FloatCurve({{0.0f, 1.0f}, {0.95f, 1.0f}, {1.0f, 0.0f}});
    Bake(clip, 32, [&](float t, Pose& p) {
        const float lift = Keys({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.72f, 1.0f}, {1.0f, 0.0f}}, t);
        const float tip = Keys({{0.0f, 0.0f}, {0.3f, 0.0f}, {0.4f, 1.0f}, {0.65f, 1.0f}, {0.75f, 0.0f}}, t);
        const float gulps = std::clamp((t - 0.4f) / 0.25f, 0.0f, 1.0f);
        const float swallow = tip * 0.5f * (1.0f - std::cos(4.0f * kPi * gulps));
        p.hipsPosition = glm::vec3(0.0f, HumanoidRig::kStandingHipsHeight - 0.02f, 0.0f);
        p[H::Spine] = Euler(-3.0f * tip);
        p[H::Chest] = Euler(-5.0f * tip);
        p[H::Neck] = Euler(-10.0f * tip);
        p[H::Head] = Euler(-18.0f * tip - 3.0f * swallow);
        RelaxedArms(p, 2.0f, 2.0f, 10.0f);
        p[H::LeftLowerArm] = Euler(-25.0f);
        // The hand starts low in front of the belt and ends just in front of the mouth.
        const glm::vec3 head = IKSolver::JointPosition(p, H::Head);
        const glm::vec3 lips = head + glm::vec3(0.03f, 0.02f, 0.13f);
        const glm::vec3 low(0.2f, 0.98f, 0.16f);
        PlaceHand(p, H::RightHand, glm::mix(low, lips, lift), {0.6f, 1.0f, -0.3f});
        // Bottle neck towards the lips: the wrist turns further as the head tips.
        p[H::RightHand] = p[H::RightHand] * Euler(-30.0f * lift - 25.0f * tip, 0.0f, 20.0f * lift);
        PlantFoot(p, H::LeftFoot, {-kHipHalfWidth - 0.02f, HumanoidRig::kAnkleHeight, 0.03f});
        PlantFoot(p, H::RightFoot, {kHipHalfWidth + 0.02f, HumanoidRig::kAnkleHeight, -0.03f});
    });
    return clip;
}

// Falling: arms thrown out for balance and flailing a little, knees drawn up ready to land. A loop
// held for as long as the character is in the air; no root motion, gravity moves the capsule.
AnimClip Fall() {
    AnimClip clip;
    clip.name = "fall";
    clip.duration = 0.8f;
    clip.loop = true;
    Bake(clip, 24, [&](float t, Pose& p) {
        const float w = 2.0f * kPi * t;
        const float flail = std::sin(w);
        const float hipsHeight = HumanoidRig::kStandingHipsHeight - 0.04f + 0.01f * std::sin(2.0f * w);
        p.hipsPosition = glm::vec3(0.0f, hipsHeight, 0.0f);
        p[H::Hips] = Euler(-4.0f);
        p[H::Spine] = Euler(8.0f + 2.0f * flail);
        p[H::Chest] = Euler(6.0f);
        p[H::Neck] = Euler(-6.0f);
        p[H::Head] = Euler(-10.0f + 3.0f * std::sin(w + 1.0f));
        p[H::LeftUpperArm] = Euler(-20.0f + 15.0f * flail, 0.0f, -75.0f - 10.0f * std::sin(w + 0.7f));
        p[H::RightUpperArm] = Euler(-20.0f - 15.0f * flail, 0.0f, 75.0f + 10.0f * std::sin(w + 2.2f));
        p[H::LeftLowerArm] = Euler(-30.0f - 10.0f * flail);
        p[H::RightLowerArm] = Euler(-30.0f + 10.0f * flail);
        p[H::LeftHand] = Euler(0.0f, 0.0f, -10.0f);
        p[H::RightHand] = Euler(0.0f, 0.0f, 10.0f);
        // One knee higher than the other, trading places slowly as the legs pedal.
        p[H::LeftUpperLeg] = Euler(-45.0f - 12.0f * flail, 0.0f, -6.0f);
        p[H::RightUpperLeg] = Euler(-30.0f + 12.0f * flail, 0.0f, 6.0f);
        p[H::LeftLowerLeg] = Euler(70.0f + 10.0f * flail);
        p[H::RightLowerLeg] = Euler(55.0f - 10.0f * flail);
        p[H::LeftFoot] = Euler(15.0f);
        p[H::RightFoot] = Euler(15.0f);
    });
    return clip;
}

}  // namespace

void HumanoidClips::AddAll(ClipLibrary& lib) {
    lib.Add(Idle("idle", HumanoidRig::kStandingHipsHeight - 0.02f, 2.0f, false));
    lib.Add(Idle("crouch_idle", 0.58f, 22.0f, true));
    // Low behind a waist-high wall: the head stays under its top.
    lib.Add(Idle("cover_idle", 0.42f, 50.0f, true));
    //                 name            speed             direction      cycle stance hips  bob     lift  lean
    //                 arms elbow width
    lib.Add(Locomotion(
        {"walk", kWalkSpeed, {0, 1}, 0.9f, 0.55f, 0.91f, 0.012f, 0.09f, 4.0f, 22.0f, 12.0f, 0.0f}));
    lib.Add(Locomotion(
        {"walk_back", kWalkBackSpeed, {0, -1}, 0.9f, 0.55f, 0.92f, 0.01f, 0.08f, -2.0f, 12.0f, 12.0f, 0.0f}));
    lib.Add(
        Locomotion({"run", kRunSpeed, {0, 1}, 0.66f, 0.36f, 0.88f, -0.03f, 0.2f, 10.0f, 38.0f, 60.0f, 0.0f}));
    lib.Add(Locomotion(
        {"sprint", kSprintSpeed, {0, 1}, 0.6f, 0.25f, 0.85f, -0.035f, 0.28f, 18.0f, 55.0f, 85.0f, 0.0f}));
    lib.Add(Locomotion(
        {"strafe_left", kStrafeSpeed, {-1, 0}, 0.8f, 0.5f, 0.92f, 0.01f, 0.09f, 3.0f, 6.0f, 15.0f, 0.04f}));
    lib.Add(Locomotion(
        {"strafe_right", kStrafeSpeed, {1, 0}, 0.8f, 0.5f, 0.92f, 0.01f, 0.09f, 3.0f, 6.0f, 15.0f, 0.04f}));
    lib.Add(Locomotion({"crouch_walk",
                        kCrouchWalkSpeed,
                        {0, 1},
                        1.0f,
                        0.6f,
                        0.62f,
                        0.01f,
                        0.08f,
                        24.0f,
                        10.0f,
                        35.0f,
                        0.04f}));
    // Into cover at a run-down crouch; the slide is done (the cover code is told) near its end.
    AnimClip slide = Locomotion({"cover_slide",
                                 kCrouchWalkSpeed,
                                 {0, 1},
                                 1.0f,
                                 0.6f,
                                 0.55f,
                                 0.01f,
                                 0.08f,
                                 30.0f,
                                 10.0f,
                                 40.0f,
                                 0.04f});
    slide.loop = false;
    slide.events.push_back({"DonePSlidin", 0.75f});
    lib.Add(std::move(slide));
    // Sideways along a low wall, knees deep, shoulders under the top of the cover.
    lib.Add(Locomotion({"crouch_strafe_left",
                        kCrouchWalkSpeed,
                        {-1, 0},
                        0.9f,
                        0.55f,
                        0.47f,
                        0.01f,
                        0.07f,
                        32.0f,
                        4.0f,
                        40.0f,
                        0.06f}));
    lib.Add(Locomotion({"crouch_strafe_right",
                        kCrouchWalkSpeed,
                        {1, 0},
                        0.9f,
                        0.55f,
                        0.47f,
                        0.01f,
                        0.07f,
                        32.0f,
                        4.0f,
                        40.0f,
                        0.06f}));
    lib.Add(Roll());
    lib.Add(Aim("aim_rifle", true));
    lib.Add(Aim("aim_pistol", false));
    lib.Add(Fire("fire_rifle", true));
    lib.Add(Fire("fire_pistol", false));
    lib.Add(Reload("reload_rifle", true));
    lib.Add(Reload("reload_pistol", false));
    lib.Add(Throw());
    lib.Add(Punch());
    lib.Add(Hurt());
    lib.Add(Death());
    lib.Add(Parkour("vault", 1.0f, 0.45f, 1.6f, 0.45f));
    lib.Add(Parkour("climb", 1.5f, 1.3f, 0.8f, 0.0f));
    lib.Add(Parkour("getup", 1.3f, 1.0f, 0.6f, 0.0f));
    lib.Add(Taunt());
    lib.Add(Drink());
    lib.Add(Fall());
}

}  // namespace platform
