/*
 * Builds animation clips from formulas. Bake calls a pose function at evenly spaced times from 0
 * to 1 and stores what it returns as keys; Locomotion and Idle each hand it such a function. Both
 * set the hips and trunk first, then the arms, and plant the feet last, because the leg IK solves
 * from the hips as the pose then has them. The methods are static and share no state.
 */
#include "platform/anim/ClipMaker.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/HumanoidRig.h"
#include "platform/anim/IKSolver.h"

namespace platform {

using H = HumanBone;

// The product turns a vector by roll first, then pitch, then yaw about fixed axes, which equals
// yaw, pitch, roll about the bone's own axes.
glm::quat ClipMaker::Euler(float pitch, float yaw, float roll) {
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
}

float ClipMaker::Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Needs at least one key; outside the keyed range the nearest end value holds. With keys (0, 0)
// and (0.5, 10), t = 0.125 gives u = 0.25, Smooth 0.156 and so 1.56.
float ClipMaker::Keys(std::initializer_list<std::pair<float, float>> keys, float t) {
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

// Writes samples + 1 keys so that both ends have one; `samples` must be above 0, as it divides. A
// looping clip joins without a jump only if the pose function gives the same pose at 0 and 1.
void ClipMaker::Bake(AnimClip& clip, int samples, const std::function<void(float, Pose&)>& poseAt) {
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

// The pole starts from where the knee is now, so hips and trunk must be set before the call. The
// foot is turned after the leg solve, which moves the bones above it.
void ClipMaker::PlantFoot(Pose& p, H foot, const glm::vec3& ankle, float toePitch) {
    const H knee = static_cast<H>(HumanoidRig::Parent(foot));
    const glm::vec3 pole = IKSolver::JointPosition(p, knee) + glm::vec3(0.0f, 0.0f, 1.0f);
    IKSolver::SolveTwoBone(p, foot, ankle, 1.0f, pole);
    IKSolver::SetModelRotation(p, foot, Euler(toePitch), 1.0f);
}

void ClipMaker::PlaceHand(Pose& p, H hand, const glm::vec3& target, const glm::vec3& elbowPole) {
    IKSolver::SolveTwoBone(p, hand, target, 1.0f, elbowPole);
}

void ClipMaker::RelaxedArms(Pose& p, float swingLeft, float swingRight, float elbow) {
    p[H::LeftUpperArm] = Euler(-swingLeft, 0.0f, -7.0f);
    p[H::RightUpperArm] = Euler(-swingRight, 0.0f, 7.0f);
    // Only a forward swing bends the elbow further: with elbow 15, a swing of 20 pitches the lower
    // arm by -27, a swing of -20 by -15.
    p[H::LeftLowerArm] = Euler(-elbow - std::max(swingLeft, 0.0f) * 0.6f);
    p[H::RightLowerArm] = Euler(-elbow - std::max(swingRight, 0.0f) * 0.6f);
    p[H::LeftHand] = Euler(0.0f, 0.0f, -5.0f);
    p[H::RightHand] = Euler(0.0f, 0.0f, 5.0f);
}

AnimClip ClipMaker::Locomotion(const Gait& g) {
    AnimClip clip;
    clip.name = g.name;
    clip.duration = g.cycle;
    clip.loop = true;
    clip.velocityX = FloatCurve::Constant(g.speed * g.direction.x);
    clip.velocityZ = FloatCurve::Constant(g.speed * g.direction.y);
    // Half the ground a foot covers in stance: at 1.5 m/s, stance 0.6 and a 1 s cycle it is 0.45
    // m, so the foot slides 0.9 m in 0.6 s, which is 1.5 m/s again.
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
        // The bob term peaks at t = stance / 2, the middle of the left foot's stance, and again
        // half a cycle later for the right foot.
        p.hipsPosition = glm::vec3(0.02f * std::sin(w),
                                   g.hipsHeight + g.bob * std::cos(2.0f * (w - kPi * g.stance)), 0.0f);
        // Pelvis turns with the forward leg, chest against it; the spine leans into the speed.
        const float twist = 6.0f * std::sin(w) * g.direction.y;
        p[H::Hips] = Euler(g.lean * 0.3f, -twist);
        p[H::Spine] = Euler(g.lean * 0.35f, twist * 0.5f);
        p[H::Chest] = Euler(g.lean * 0.35f, twist * 0.7f);
        p[H::Neck] = Euler(-g.lean * 0.5f);
        p[H::Head] = Euler(-g.lean * 0.3f + 2.0f * std::sin(2.0f * w));
        // Scales a foot's offset to -1..1 for the arm swing; a gait that does not travel gets 0,
        // so its arms hang still.
        const float norm = halfTravel > 1e-4f ? 1.0f / halfTravel : 0.0f;
        // An arm swings with the opposite leg.
        RelaxedArms(p, g.armSwing * alongR * norm * g.direction.y, g.armSwing * alongL * norm * g.direction.y,
                    g.elbow);
        PlantFoot(p, H::LeftFoot, left, left.y > HumanoidRig::kAnkleHeight + 1e-3f ? -10.0f : 0.0f);
        PlantFoot(p, H::RightFoot, right, right.y > HumanoidRig::kAnkleHeight + 1e-3f ? -10.0f : 0.0f);
    });
    return clip;
}

AnimClip ClipMaker::Idle(const char* name, float hipsHeight, float lean, bool crouched) {
    AnimClip clip;
    clip.name = name;
    clip.duration = 3.6f;  // one slow breath
    clip.loop = true;
    // Each sine runs a whole number of periods over the clip, so the last key matches the first.
    // The foot targets do not move while the hips rise and sink, so the legs take up the breath.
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

void ClipMaker::StandForHands(Pose& p) {
    p.hipsPosition = glm::vec3(0.0f, HumanoidRig::kStandingHipsHeight - 0.02f, 0.0f);
}

}  // namespace platform
