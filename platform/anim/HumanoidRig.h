#pragma once
// The body rig of every character: a fixed low-poly humanoid for a 1.8 m person. It knows each bone's
// parent, rest offset and the box the renderer draws for it, turns a Pose into per-bone matrices, and
// names the bone masks that animation layers use. The controller, IK and the renderer bridge call it;
// it holds no state, so one shared instance serves every character.

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "platform/anim/Pose.h"

namespace platform {

using BoneMask = std::bitset<kHumanBoneCount>;
using BoneMatrices = std::array<glm::mat4, kHumanBoneCount>;

// The box drawn for one bone, in that bone's own space (metres).
struct BonePart {
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.05f};
};

class HumanoidRig {
public:
    static constexpr float kUpperLegLength = 0.46f;  // metres
    static constexpr float kLowerLegLength = 0.46f;  // metres
    static constexpr float kAnkleHeight = 0.07f;     // metres, ankle joint above the sole
    static constexpr float kUpperArmLength = 0.30f;  // metres
    static constexpr float kLowerArmLength = 0.27f;  // metres
    static constexpr float kHipJointDrop = 0.04f;    // metres, hip joints below the hips bone
    static constexpr float kStandingHipsHeight =
        kUpperLegLength + kLowerLegLength + kAnkleHeight + kHipJointDrop;
    static constexpr float kHeight = 1.80f;  // metres, sole to crown

    // -1 for the hips (the root of the chain).
    static int Parent(HumanBone bone);
    static const char* Name(HumanBone bone);
    static std::optional<HumanBone> FromName(std::string_view name);
    // Joint position relative to the parent joint, in the parent's rest frame.
    static glm::vec3 RestOffset(HumanBone bone);
    static BonePart Part(HumanBone bone);

    // "full", "upper" (spine up, arms, weapon) or "lower" (hips and legs).
    static std::optional<BoneMask> MaskByName(std::string_view name);

    // Bone-to-root matrices for a pose (root space: the character's feet at the origin, +Z forward).
    static void ModelMatrices(const Pose& pose, BoneMatrices& out);
    // Bone-to-world matrices given the root's world matrix.
    static void WorldMatrices(const Pose& pose, const glm::mat4& root, BoneMatrices& out);
    // Rotation of a bone in root space (the product of its chain's local rotations).
    static glm::quat ModelRotation(const Pose& pose, HumanBone bone);
};

}  // namespace platform
