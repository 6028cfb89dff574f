/*
 * One constant table describes the skeleton, and the functions here are lookups in it or walks
 * along its parent indices. Its rows follow the order of HumanBone, so an enum value serves as
 * table row, pose slot and matrix slot alike. Matrices are built in one pass down the table, while
 * the rotation of a single bone is found by climbing from it to the hips.
 */
#include "platform/anim/HumanoidRig.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

// `parent` is a row number in the table below, with -1 marking the root; `offset` is measured from
// the parent's joint.
struct BoneInfo {
    const char* name;
    int parent;
    glm::vec3 offset;
    BonePart part;
};

// Bones are listed parents first, so a single forward pass computes every chain.
// Heads are a little large and hands visible on purpose: characters must read at a glance.
const std::array<BoneInfo, kHumanBoneCount>& Bones() {
    using H = HumanoidRig;
    // Row order must match HumanBone, and the parent numbers are written by hand: a bone inserted
    // in the middle shifts every later row, so the enum and the parent numbers must change with
    // it. Left is -X and right is +X.
    static const std::array<BoneInfo, kHumanBoneCount> bones = {{
        {"Hips", -1, {0.0f, H::kStandingHipsHeight, 0.0f}, {{0.0f, 0.02f, 0.0f}, {0.16f, 0.08f, 0.10f}}},
        {"Spine", 0, {0.0f, 0.08f, 0.0f}, {{0.0f, 0.09f, 0.0f}, {0.15f, 0.09f, 0.095f}}},
        {"Chest", 1, {0.0f, 0.18f, 0.0f}, {{0.0f, 0.11f, 0.0f}, {0.19f, 0.12f, 0.11f}}},
        {"Neck", 2, {0.0f, 0.20f, 0.0f}, {{0.0f, 0.04f, 0.0f}, {0.045f, 0.045f, 0.045f}}},
        {"Head", 3, {0.0f, 0.08f, 0.0f}, {{0.0f, 0.12f, 0.02f}, {0.11f, 0.125f, 0.12f}}},
        {"LeftUpperArm", 2, {-0.20f, 0.15f, 0.0f}, {{0.0f, -0.15f, 0.0f}, {0.05f, 0.15f, 0.05f}}},
        {"LeftLowerArm",
         5,
         {0.0f, -H::kUpperArmLength, 0.0f},
         {{0.0f, -0.135f, 0.0f}, {0.042f, 0.135f, 0.042f}}},
        {"LeftHand", 6, {0.0f, -H::kLowerArmLength, 0.0f}, {{0.0f, -0.05f, 0.0f}, {0.035f, 0.06f, 0.05f}}},
        {"RightUpperArm", 2, {0.20f, 0.15f, 0.0f}, {{0.0f, -0.15f, 0.0f}, {0.05f, 0.15f, 0.05f}}},
        {"RightLowerArm",
         8,
         {0.0f, -H::kUpperArmLength, 0.0f},
         {{0.0f, -0.135f, 0.0f}, {0.042f, 0.135f, 0.042f}}},
        {"RightHand", 9, {0.0f, -H::kLowerArmLength, 0.0f}, {{0.0f, -0.05f, 0.0f}, {0.035f, 0.06f, 0.05f}}},
        {"LeftUpperLeg",
         0,
         {-0.095f, -H::kHipJointDrop, 0.0f},
         {{0.0f, -0.21f, 0.0f}, {0.075f, 0.22f, 0.075f}}},
        {"LeftLowerLeg",
         11,
         {0.0f, -H::kUpperLegLength, 0.0f},
         {{0.0f, -0.22f, 0.0f}, {0.06f, 0.22f, 0.06f}}},
        {"LeftFoot", 12, {0.0f, -H::kLowerLegLength, 0.0f}, {{0.0f, -0.035f, 0.05f}, {0.05f, 0.035f, 0.12f}}},
        {"RightUpperLeg",
         0,
         {0.095f, -H::kHipJointDrop, 0.0f},
         {{0.0f, -0.21f, 0.0f}, {0.075f, 0.22f, 0.075f}}},
        {"RightLowerLeg",
         14,
         {0.0f, -H::kUpperLegLength, 0.0f},
         {{0.0f, -0.22f, 0.0f}, {0.06f, 0.22f, 0.06f}}},
        {"RightFoot",
         15,
         {0.0f, -H::kLowerLegLength, 0.0f},
         {{0.0f, -0.035f, 0.05f}, {0.05f, 0.035f, 0.12f}}},
        {"WeaponSocket", 10, {0.0f, -0.07f, 0.02f}, {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}},
    }};
    return bones;
}

}  // namespace

int HumanoidRig::Parent(HumanBone bone) { return Bones()[BoneIndex(bone)].parent; }

const char* HumanoidRig::Name(HumanBone bone) { return Bones()[BoneIndex(bone)].name; }

// Matches the exact spelling, case included; an unknown name gives nullopt.
std::optional<HumanBone> HumanoidRig::FromName(std::string_view name) {
    for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
        if (name == Bones()[i].name) {
            return static_cast<HumanBone>(i);
        }
    }
    return std::nullopt;
}

glm::vec3 HumanoidRig::RestOffset(HumanBone bone) { return Bones()[BoneIndex(bone)].offset; }

BonePart HumanoidRig::Part(HumanBone bone) { return Bones()[BoneIndex(bone)].part; }

// "upper" is the complement of "lower", so the two never overlap and together cover the body: 7
// lower bones and 11 upper ones out of 18. A bone added to the enum lands in "upper" unless it is
// listed here.
std::optional<BoneMask> HumanoidRig::MaskByName(std::string_view name) {
    BoneMask lower;
    for (HumanBone b :
         {HumanBone::Hips, HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot,
          HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot}) {
        lower.set(BoneIndex(b));
    }
    if (name == "full") {
        return BoneMask().set();
    }
    if (name == "lower") {
        return lower;
    }
    if (name == "upper") {
        return ~lower;
    }
    return std::nullopt;
}

void HumanoidRig::ModelMatrices(const Pose& pose, BoneMatrices& out) {
    const auto& bones = Bones();
    for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
        // The hips take their position from the pose, which lets a clip move the body; the other
        // bones keep the table's offsets, so their lengths never change.
        const glm::vec3 offset = i == 0 ? pose.hipsPosition : bones[i].offset;
        glm::mat4 local = glm::mat4_cast(pose.rotations[i]);
        // Column 3 of a glm matrix is its translation, which is why callers can read a joint's
        // position from column 3 of the result.
        local[3] = glm::vec4(offset, 1.0f);
        // The parent's matrix is already final because its row comes earlier: LeftHand (7) uses 6,
        // which used 5, then 2, 1 and 0.
        out[i] = bones[i].parent < 0 ? local : out[static_cast<std::size_t>(bones[i].parent)] * local;
    }
}

void HumanoidRig::WorldMatrices(const Pose& pose, const glm::mat4& root, BoneMatrices& out) {
    ModelMatrices(pose, out);
    for (auto& m : out) {
        m = root * m;
    }
}

glm::quat HumanoidRig::ModelRotation(const Pose& pose, HumanBone bone) {
    glm::quat q = pose[bone];
    // Each ancestor is multiplied on the left, so Head ends as Hips * Spine * Chest * Neck * Head.
    for (int p = Parent(bone); p >= 0; p = Bones()[static_cast<std::size_t>(p)].parent) {
        q = pose.rotations[static_cast<std::size_t>(p)] * q;
    }
    return q;
}

}  // namespace platform
