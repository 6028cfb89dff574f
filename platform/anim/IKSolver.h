#pragma once
// Pose corrections applied after the clips: the analytic two-bone solver that puts a hand or foot on a
// target (an arm or leg bends in the plane of its pole hint), an end-bone rotation goal, and the look-at
// pass that turns the spine, neck and head towards a point. The Controller's IK pass and the clip
// builder call it. Everything is in root space (the character's own frame, metres).

#include <optional>

#include "platform/anim/Pose.h"

namespace platform {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

class IKSolver {
public:
    // The chain's end bone for a goal and its two parents.
    static HumanBone EndBone(AvatarIKGoal goal);

    // Moves the chain ending at `end` (hand or foot) so that its end joint reaches `target`, blended by
    // `weight` (0..1). Out-of-reach targets stretch the chain straight towards them. `pole` is a point
    // the middle joint bends towards; without it the current bend is kept.
    static void SolveTwoBone(Pose& pose, HumanBone end, const glm::vec3& target, float weight,
                             const std::optional<glm::vec3>& pole = std::nullopt);

    // Gives `bone` the root-space rotation `target`, blended by `weight` (0..1).
    static void SetModelRotation(Pose& pose, HumanBone bone, const glm::quat& target, float weight);

    // Turns the upper body (spine, chest) by `bodyWeight` and the neck and head by `headWeight` of the
    // rotation that points the face at `target`, all scaled by `weight`; at most `clampDegrees` in all.
    static void LookAt(Pose& pose, const glm::vec3& target, float weight, float bodyWeight = 0.3f,
                       float headWeight = 1.0f, float clampDegrees = 80.0f);

    // Root-space position of a bone's joint.
    static glm::vec3 JointPosition(const Pose& pose, HumanBone bone);
};

}  // namespace platform
