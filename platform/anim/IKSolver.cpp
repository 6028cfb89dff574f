/*
 * Corrects a pose by changing joint rotations alone, so bone lengths and the hips position stay as
 * they were. Each correction is worked out in root space and then converted to the bone's local
 * rotation through its parent's rotation. Turning a bone carries everything below it, so the
 * solvers work from parent to child and measure again after a change. A weight of zero or less
 * leaves the pose untouched.
 */
#include "platform/anim/IKSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/HumanoidRig.h"

namespace platform {
namespace {

float length2(const glm::vec3& v) { return glm::dot(v, v); }

// Shortest rotation that turns one direction onto another; lengths don't matter, and a vector too
// short to have a direction gives the identity.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 a = from / lf;
    const glm::vec3 b = to / lt;
    const float d = glm::dot(a, b);
    // For opposite vectors the cross product and 1 + d both vanish, so the formula below has
    // nothing to normalise. Any perpendicular axis will do for a half turn; Y replaces X when `a`
    // lies along X.
    if (d < -0.9999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), a);
        if (length2(axis) < 1e-6f) {
            axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), a);
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    // (1 + cos, cross) is the half-angle quaternion before scaling. At 90 degrees, d = 0 and the
    // cross product has length 1, which normalises to 0.707 and 0.707 * axis, the cosine and sine
    // of 45 degrees.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat ParentModelRotation(const Pose& pose, HumanBone bone) {
    const int p = HumanoidRig::Parent(bone);
    return p < 0 ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                 : HumanoidRig::ModelRotation(pose, static_cast<HumanBone>(p));
}

// Rotates a bone by a root-space rotation about its own joint.
void RotateInModelSpace(Pose& pose, HumanBone bone, const glm::quat& delta) {
    const glm::quat parent = ParentModelRotation(pose, bone);
    // The bone's root-space rotation is parent * local and should become delta * parent * local;
    // taking the parent off the left again gives the new local value.
    pose[bone] = glm::normalize(glm::inverse(parent) * delta * parent * pose[bone]);
}

}  // namespace

HumanBone IKSolver::EndBone(AvatarIKGoal goal) {
    switch (goal) {
        case AvatarIKGoal::LeftFoot:
            return HumanBone::LeftFoot;
        case AvatarIKGoal::RightFoot:
            return HumanBone::RightFoot;
        case AvatarIKGoal::LeftHand:
            return HumanBone::LeftHand;
        case AvatarIKGoal::RightHand:
            break;
    }
    return HumanBone::RightHand;
}

glm::vec3 IKSolver::JointPosition(const Pose& pose, HumanBone bone) {
    BoneMatrices m;
    HumanoidRig::ModelMatrices(pose, m);
    return glm::vec3(m[BoneIndex(bone)][3]);
}

void IKSolver::SolveTwoBone(Pose& pose, HumanBone end, const glm::vec3& target, float weight,
                            const std::optional<glm::vec3>& pole) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f) {
        return;
    }
    // For LeftFoot, mid is LeftLowerLeg and top is LeftUpperLeg. `end` must not be the hips, whose
    // parent of -1 is no table row; a direct child of the hips has no grandparent and is left
    // alone below.
    const auto mid = static_cast<HumanBone>(HumanoidRig::Parent(end));
    const int rootIndex = HumanoidRig::Parent(mid);
    if (rootIndex < 0) {
        return;
    }
    const auto top = static_cast<HumanBone>(rootIndex);

    BoneMatrices m;
    HumanoidRig::ModelMatrices(pose, m);
    const glm::vec3 a(m[BoneIndex(top)][3]);
    const glm::vec3 b(m[BoneIndex(mid)][3]);
    const glm::vec3 c(m[BoneIndex(end)][3]);
    const float lab = glm::length(b - a);
    const float lbc = glm::length(c - b);
    const glm::vec3 toTarget = target - a;
    // Keeps the triangle from collapsing, so the division by d holds. A leg with two 0.46 m bones
    // gets a range of 0.0001 to 0.9199 m.
    const float d = std::clamp(glm::length(toTarget), std::abs(lab - lbc) + 1e-4f, lab + lbc - 1e-4f);
    if (glm::length(toTarget) < 1e-5f) {
        return;
    }
    const glm::vec3 u = glm::normalize(toTarget);

    glm::vec3 hint = pole ? *pole - a : b - a;
    // Removing the part along u leaves the sideways direction in which the middle joint moves off
    // the line to the target.
    glm::vec3 bend = hint - glm::dot(hint, u) * u;
    if (length2(bend) < 1e-8f) {
        // A chain pointing straight at its target has no bend plane; knees and elbows fold forward.
        const glm::vec3 fwd(0.0f, 0.0f, 1.0f);
        bend = fwd - glm::dot(fwd, u) * u;
        if (length2(bend) < 1e-8f) {
            bend = glm::vec3(0.0f, 1.0f, 0.0f) - u.y * u;
        }
    }
    bend = glm::normalize(bend);

    // Law of cosines for the angle at the top joint: with both bones and d at 0.46, cosA is 0.5,
    // so the upper bone leans 60 degrees off the line to the target.
    const float cosA = std::clamp((lab * lab + d * d - lbc * lbc) / (2.0f * lab * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const glm::vec3 newB = a + lab * (cosA * u + sinA * bend);

    const Pose before = pose;
    RotateInModelSpace(pose, top, FromTo(b - a, newB - a));
    // Turning the top bone has moved the middle and end joints, so both are measured again before
    // the lower bone is aimed. The end bone's local rotation is not touched, so the hand or foot
    // turns with the chain.
    BoneMatrices m2;
    HumanoidRig::ModelMatrices(pose, m2);
    const glm::vec3 b2(m2[BoneIndex(mid)][3]);
    const glm::vec3 c2(m2[BoneIndex(end)][3]);
    RotateInModelSpace(pose, mid, FromTo(c2 - b2, target - b2));

    // The blend is between joint rotations, not positions, so half weight need not put the end
    // joint halfway to the target.
    if (weight < 1.0f) {
        pose[top] = glm::slerp(before[top], pose[top], weight);
        pose[mid] = glm::slerp(before[mid], pose[mid], weight);
    }
}

void IKSolver::SetModelRotation(Pose& pose, HumanBone bone, const glm::quat& target, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f) {
        return;
    }
    // The local result depends on the parent's present rotation, so call this after SolveTwoBone
    // on the same limb; a later change to a parent would turn the bone away again.
    const glm::quat parent = ParentModelRotation(pose, bone);
    const glm::quat local = glm::normalize(glm::inverse(parent) * target);
    pose[bone] = glm::slerp(pose[bone], local, weight);
}

void IKSolver::LookAt(Pose& pose, const glm::vec3& target, float weight, float bodyWeight, float headWeight,
                      float clampDegrees) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0.0f) {
        return;
    }
    const glm::vec3 headPos = JointPosition(pose, HumanBone::Head);
    const glm::vec3 face = HumanoidRig::ModelRotation(pose, HumanBone::Head) * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 want = target - headPos;
    if (length2(want) < 1e-6f) {
        return;
    }
    const glm::quat full = FromTo(face, want);
    float angle = glm::angle(full);
    const glm::vec3 axis = glm::axis(full);
    if (angle < 1e-5f) {
        return;
    }
    // The limit applies before the weight: a wanted 120 degrees with a clamp of 80 and a weight of
    // 0.5 turns 40.
    angle = std::min(angle, glm::radians(clampDegrees)) * weight;

    // All shares turn about one axis, so their angles add up along the chain and the face ends up turned
    // by (body + head) shares of the wanted angle.
    const float body = std::clamp(bodyWeight, 0.0f, 1.0f);
    // The head gets its share of what the body leaves. The defaults 0.3 and 1.0 give spine and
    // chest 0.15 each, neck 0.28 and head 0.42, which add up to 1.
    const float head = std::clamp(headWeight, 0.0f, 1.0f) * (1.0f - body);
    const struct {
        HumanBone bone;
        float share;
    } chain[] = {{HumanBone::Spine, body * 0.5f},
                 {HumanBone::Chest, body * 0.5f},
                 {HumanBone::Neck, head * 0.4f},
                 {HumanBone::Head, head * 0.6f}};
    for (const auto& link : chain) {
        if (link.share > 0.0f) {
            RotateInModelSpace(pose, link.bone, glm::angleAxis(angle * link.share, axis));
        }
    }
}

}  // namespace platform
