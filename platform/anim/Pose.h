#pragma once
// A skeleton pose of the procedural humanoid: one local rotation per bone (relative to the rest pose)
// and the hips position in the character's root space. Clips write poses, the controller blends them
// per layer and bone mask, IK edits them, and HumanoidRig turns them into world matrices.

#include <array>
#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

enum class HumanBone : int {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    WeaponSocket,
    Count
};

constexpr std::size_t kHumanBoneCount = static_cast<std::size_t>(HumanBone::Count);

constexpr std::size_t BoneIndex(HumanBone bone) { return static_cast<std::size_t>(bone); }

struct Pose {
    std::array<glm::quat, kHumanBoneCount> rotations;  // local, relative to the rest pose
    glm::vec3 hipsPosition{0.0f};                      // metres, in root space (y up, z forward)

    Pose() { rotations.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

    glm::quat& operator[](HumanBone bone) { return rotations[BoneIndex(bone)]; }
    const glm::quat& operator[](HumanBone bone) const { return rotations[BoneIndex(bone)]; }
};

}  // namespace platform

namespace platform {

// Adds `weight` of `pose` into an accumulating pose (normalised blending: call NormalisePose after the
// last one). Quaternions are flipped into one hemisphere so opposite signs do not cancel.
inline void AccumulatePose(Pose& acc, const Pose& pose, float weight, bool first) {
    for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
        glm::quat q = pose.rotations[i];
        if (first) {
            acc.rotations[i] = q * weight;
            continue;
        }
        if (glm::dot(acc.rotations[i], q) < 0.0f) {
            q = -q;
        }
        acc.rotations[i] += q * weight;
    }
    acc.hipsPosition = first ? pose.hipsPosition * weight : acc.hipsPosition + pose.hipsPosition * weight;
}

inline void NormalisePose(Pose& pose, float totalWeight) {
    for (auto& q : pose.rotations) {
        const float len = glm::length(q);
        q = len > 1e-8f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    if (totalWeight > 1e-8f) {
        pose.hipsPosition /= totalWeight;
    }
}

}  // namespace platform
