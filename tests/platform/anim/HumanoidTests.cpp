#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/Controller.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/anim/HumanoidRig.h"

namespace platform {
namespace {

std::shared_ptr<const ControllerAsset> LoadData(const char* file) {
    std::string error;
    auto asset =
        ControllerAsset::Load(std::string(ORVANE_ANIM_DATA_DIR) + "/" + file, ClipLibrary::Humanoid(), error);
    EXPECT_TRUE(asset) << error;
    return asset;
}

// Drives a controller the way the bridge does: root pose in, update, root motion applied to the root.
struct Body {
    explicit Body(std::shared_ptr<const ControllerAsset> asset) : controller(std::move(asset)) {}
    void Step(float dt) {
        controller.SetRootPose(position, rotation);
        controller.Update(dt);
        position += controller.DeltaPosition();
        rotation = glm::normalize(controller.DeltaRotation() * rotation);
        controller.SetRootPose(position, rotation);
    }
    Controller controller;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

TEST(AnimHumanoid, RestPoseStandsOnTheGroundAtPersonHeight) {
    Pose rest;
    rest.hipsPosition = HumanoidRig::RestOffset(HumanBone::Hips);
    BoneMatrices m;
    HumanoidRig::ModelMatrices(rest, m);
    float top = -1e9f;
    float bottom = 1e9f;
    for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
        const BonePart part = HumanoidRig::Part(static_cast<HumanBone>(b));
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                 (corner & 4) ? 1.0f : -1.0f);
            const glm::vec3 p(m[b] * glm::vec4(part.centre + sign * part.halfExtents, 1.0f));
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
        }
    }
    EXPECT_NEAR(bottom, 0.0f, 0.01f) << "soles on the ground";
    EXPECT_NEAR(top, HumanoidRig::kHeight, 0.03f);
    // The weapon socket sits in the right hand.
    const glm::vec3 socket(m[BoneIndex(HumanBone::WeaponSocket)][3]);
    const glm::vec3 hand(m[BoneIndex(HumanBone::RightHand)][3]);
    EXPECT_LT(glm::length(socket - hand), 0.1f);
    EXPECT_GT(socket.x, 0.0f) << "right is +X";
}

TEST(AnimHumanoid, LocomotionCoversItsSpeedOverOneSecond) {
    struct Case {
        const char* state;
        float spd;
        float dir;
        bool sprint;
        glm::vec3 expectedDirection;
        float expectedSpeed;
    };
    const Case cases[] = {
        // The keyboard walks at 0.9; the stick all the way (1) runs; run mode (2) sprints.
        {"Locomotion", 0.9f, 0.0f, false, {0, 0, 1}, HumanoidClips::kWalkSpeed},
        {"Locomotion", 1.0f, 0.0f, true, {0, 0, 1}, HumanoidClips::kRunSpeed},
        {"Sprint", 2.0f, 0.0f, true, {0, 0, 1}, HumanoidClips::kSprintSpeed},
        {"Locomotion", 0.0f, 1.0f, false, {1, 0, 0}, HumanoidClips::kStrafeSpeed},
        {"Locomotion", 0.0f, -1.0f, false, {-1, 0, 0}, HumanoidClips::kStrafeSpeed},
        {"Locomotion", -1.0f, 0.0f, false, {0, 0, -1}, HumanoidClips::kWalkBackSpeed},
        {"Locomotion", 0.0f, 0.0f, false, {0, 0, 0}, 0.0f},
    };
    for (const Case& k : cases) {
        Body body(LoadData("Player.json"));
        body.controller.SetFloat("SPD", k.spd);
        body.controller.SetFloat("DIR", k.dir);
        body.controller.SetBool("Sprint", k.sprint);
        body.controller.Play(k.state);
        for (int i = 0; i < 60; ++i) {
            body.Step(1.0f / 60.0f);
        }
        EXPECT_TRUE(body.controller.GetCurrentStateInfo(0).IsName(k.state));
        EXPECT_NEAR(glm::length(body.position - k.expectedDirection * k.expectedSpeed), 0.0f, 0.05f)
            << k.state << " SPD " << k.spd << " DIR " << k.dir << " ended at " << body.position.x << ","
            << body.position.z;
    }
}

TEST(AnimHumanoid, FeetStayPlantedWhileTheyCarryTheBody) {
    for (const char* clipName : {"walk", "run", "sprint", "strafe_right", "crouch_walk"}) {
        const auto clip = ClipLibrary::Humanoid().Find(clipName);
        ASSERT_TRUE(clip);
        // Over one cycle, follow the left ankle in the world while it is on the ground.
        const int steps = 240;
        float worstSlide = 0.0f;
        int groundedSamples = 0;
        bool haveAnchor = false;
        glm::vec3 anchor(0.0f);
        glm::vec3 root(0.0f);
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            if (i > 0) {
                root += clip->RootMotion(static_cast<float>(i - 1) / steps, t).position;
            }
            Pose p;
            clip->Sample(t, p);
            BoneMatrices m;
            HumanoidRig::ModelMatrices(p, m);
            const glm::vec3 ankle = root + glm::vec3(m[BoneIndex(HumanBone::LeftFoot)][3]);
            const bool grounded = ankle.y < HumanoidRig::kAnkleHeight + 0.002f;
            if (grounded) {
                ++groundedSamples;
                if (!haveAnchor) {
                    anchor = ankle;
                    haveAnchor = true;
                }
                worstSlide =
                    std::max(worstSlide, glm::length(glm::vec2(ankle.x - anchor.x, ankle.z - anchor.z)));
            } else {
                haveAnchor = false;
            }
        }
        EXPECT_GT(groundedSamples, steps / 5) << clipName << ": the foot does touch the ground";
        EXPECT_LT(worstSlide, 0.03f) << clipName << ": a planted foot slides";
    }
}

TEST(AnimHumanoid, LocomotionCyclesSwingArmsAndLegs) {
    // Alive, not stiff: the arms and thighs of a walk or run visibly swing over the cycle.
    for (const char* clipName : {"walk", "run", "sprint"}) {
        const auto clip = ClipLibrary::Humanoid().Find(clipName);
        float armMin = 1e9f, armMax = -1e9f, legMin = 1e9f, legMax = -1e9f;
        for (int i = 0; i < 32; ++i) {
            Pose p;
            clip->Sample(i / 32.0f, p);
            BoneMatrices m;
            HumanoidRig::ModelMatrices(p, m);
            const float hand = m[BoneIndex(HumanBone::LeftHand)][3].z;
            const float knee = m[BoneIndex(HumanBone::LeftLowerLeg)][3].z;
            armMin = std::min(armMin, hand);
            armMax = std::max(armMax, hand);
            legMin = std::min(legMin, knee);
            legMax = std::max(legMax, knee);
        }
        EXPECT_GT(armMax - armMin, 0.1f) << clipName;
        EXPECT_GT(legMax - legMin, 0.2f) << clipName;
    }
    // The idle breathes: the chest moves.
    const auto idle = ClipLibrary::Humanoid().Find("idle");
    Pose a, b;
    idle->Sample(0.25f, a);
    idle->Sample(0.75f, b);
    EXPECT_GT(glm::degrees(glm::angle(a[HumanBone::Chest] * glm::inverse(b[HumanBone::Chest]))), 2.0f);
}

TEST(AnimHumanoid, TargetMatchingPutsTheBodyPointOnTheTargetAtTheEndTime) {
    struct Case {
        glm::vec3 target;
        glm::vec3 weights;
        float start;
        float end;
    };
    const Case cases[] = {
        {{0.1f, 1.0f, 0.9f}, {1, 1, 1}, 0.05f, 0.2f},
        {{-0.3f, 0.6f, 1.4f}, {1, 1, 1}, 0.05f, 0.2f},
        {{0.5f, 1.3f, 0.3f}, {1, 0, 1}, 0.1f, 0.5f},
    };
    for (const Case& k : cases) {
        Body body(LoadData("Player.json"));
        body.controller.Play("Vault1");
        const MatchTargetWeightMask mask{k.weights, 0.0f};
        bool matched = false;
        glm::vec3 atEnd(0.0f);
        glm::vec3 startHand(0.0f);
        for (int i = 0; i < 120 && !matched; ++i) {
            body.controller.MatchTarget(k.target, glm::quat(1, 0, 0, 0), HumanBone::LeftHand, mask, k.start,
                                        k.end);
            body.Step(1.0f / 60.0f);
            if (i == 0) {
                startHand = body.controller.BoneWorldPosition(HumanBone::LeftHand);
            }
            if (body.controller.GetCurrentStateInfo(0).normalizedTime >= k.end) {
                matched = true;
                atEnd = body.controller.BoneWorldPosition(HumanBone::LeftHand);
            }
        }
        ASSERT_TRUE(matched);
        EXPECT_FALSE(body.controller.IsMatchingTarget()) << "the match ends at its end time";
        const glm::vec3 miss = (atEnd - k.target) * k.weights;
        EXPECT_LT(glm::length(miss), 0.01f)
            << "target " << k.target.x << "," << k.target.y << "," << k.target.z;
        EXPECT_GT(glm::length((startHand - k.target) * k.weights), 0.2f)
            << "the case needs the match to move the body";
    }
}

TEST(AnimHumanoid, TargetMatchIsDroppedWhenTheStateChanges) {
    Body body(LoadData("Player.json"));
    body.controller.Play("Vault1");
    body.controller.MatchTarget({0, 5, 5}, glm::quat(1, 0, 0, 0), HumanBone::LeftHand, {}, 0.3f, 0.6f);
    EXPECT_TRUE(body.controller.IsMatchingTarget());
    body.controller.Play("Locomotion");
    body.Step(0.02f);
    EXPECT_FALSE(body.controller.IsMatchingTarget());
    EXPECT_LT(glm::length(body.position), 0.01f);
}

TEST(AnimHumanoid, HandIKReachesItsTargetAndLookAtTurnsTheHead) {
    struct Case {
        AvatarIKGoal goal;
        glm::vec3 target;  // world, root at (2, 0, 3) facing +X
    };
    const glm::vec3 root(2.0f, 0.0f, 3.0f);
    const glm::quat facing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const Case cases[] = {
        {AvatarIKGoal::RightHand, root + glm::vec3(0.3f, 1.3f, -0.1f)},
        {AvatarIKGoal::LeftHand, root + glm::vec3(0.45f, 1.2f, 0.1f)},
        {AvatarIKGoal::LeftFoot, root + glm::vec3(0.3f, 0.3f, 0.1f)},
    };
    for (const Case& k : cases) {
        Controller c(LoadData("Player.json"));
        c.SetRootPose(root, facing);
        c.SetIKCallback([&](Controller& self, int) {
            self.SetIKPosition(k.goal, k.target);
            self.SetIKPositionWeight(k.goal, 1.0f);
        });
        c.Update(0.02f);
        const glm::vec3 reached = c.BoneWorldPosition(IKSolver::EndBone(k.goal));
        EXPECT_LT(glm::length(reached - k.target), 0.005f) << HumanoidRig::Name(IKSolver::EndBone(k.goal));
    }
    // Look at a point high on the left: the face turns most of the way there.
    Controller c(LoadData("Player.json"));
    c.SetRootPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    const glm::vec3 point(-3.0f, 2.5f, 3.0f);
    c.SetIKCallback([&](Controller& self, int) {
        self.SetLookAtPosition(point);
        self.SetLookAtWeight(1.0f, 0.3f, 1.0f, 0.0f);
    });
    c.Update(0.02f);
    const glm::vec3 head = c.BoneWorldPosition(HumanBone::Head);
    const glm::vec3 face = HumanoidRig::ModelRotation(c.GetPose(), HumanBone::Head) * glm::vec3(0, 0, 1);
    const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(face), glm::normalize(point - head))));
    EXPECT_LT(angle, 8.0f);
}

}  // namespace
}  // namespace platform
