/*
 * Checks the engine's humanoid rig and its built-in clips by measuring bone positions instead of
 * comparing stored poses. A clip is sampled at a phase from 0 to 1 into a Pose,
 * HumanoidRig::ModelMatrices turns that Pose into one matrix per bone, and the tests read heights,
 * swings and foot slide from those matrices. Root motion comes separately from the clip and is
 * added by the test where world positions matter. The clip library is checked too: one test fills
 * a library of its own, while others use the shared one from ClipLibrary::Humanoid(), which the
 * last test adds a clip to.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/anim/HumanoidRig.h"

namespace platform {
namespace {

TEST(AnimHumanoid, RestPoseStandsOnTheGroundAtPersonHeight) {
    Pose rest;
    // Only the hips position is set here; the other bones keep what a default Pose gives them, so
    // this is the rig's own stance.
    rest.hipsPosition = HumanoidRig::RestOffset(HumanBone::Hips);
    BoneMatrices m;
    HumanoidRig::ModelMatrices(rest, m);
    float top = -1e9f;
    float bottom = 1e9f;
    for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
        const BonePart part = HumanoidRig::Part(static_cast<HumanBone>(b));
        // The three low bits of the counter pick the sign on each axis, so the eight values reach
        // the eight corners of the box: 5 is binary 101 and gives (+1, -1, +1).
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                 (corner & 4) ? 1.0f : -1.0f);
            // The w of 1 lets the bone's translation apply to the corner; with 0 the corner would
            // only be rotated.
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
        // Both ends are sampled, so there are 241 poses joined by 240 steps of root motion, which
        // add up to one full cycle.
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            if (i > 0) {
                // Adds the travel from the previous phase to this one, before the ankle is placed.
                // Without it the ankle would be measured relative to the body and a planted foot
                // would seem to move.
                root += clip->RootMotion(static_cast<float>(i - 1) / steps, t).position;
            }
            Pose p;
            clip->Sample(t, p);
            BoneMatrices m;
            HumanoidRig::ModelMatrices(p, m);
            const glm::vec3 ankle = root + glm::vec3(m[BoneIndex(HumanBone::LeftFoot)][3]);
            // The margin of 0.002 absorbs small errors in the leg's pose, so a planted foot does
            // not flicker between grounded and lifted.
            const bool grounded = ankle.y < HumanoidRig::kAnkleHeight + 0.002f;
            if (grounded) {
                ++groundedSamples;
                if (!haveAnchor) {
                    anchor = ankle;
                    haveAnchor = true;
                }
                // The distance is taken from the point of first contact, not from the previous
                // sample, so a slow drift adds up and is caught. Height is left out, as the
                // grounded test already bounds it from above.
                worstSlide =
                    std::max(worstSlide, glm::length(glm::vec2(ankle.x - anchor.x, ankle.z - anchor.z)));
            } else {
                // Lifting the foot drops the anchor, so the next contact is measured from its own
                // landing point and the stride between them does not count as slide.
                haveAnchor = false;
            }
        }
        // More than 48 of the 241 samples must be grounded. A foot that stayed in the air would
        // leave worstSlide at 0 and pass the next check without proving anything.
        EXPECT_GT(groundedSamples, steps / 5) << clipName << ": the foot does touch the ground";
        EXPECT_LT(worstSlide, 0.03f) << clipName << ": a planted foot slides";
    }
}

TEST(AnimHumanoid, LocomotionCyclesSwingArmsAndLegs) {
    // Alive, not stiff: the arms and thighs of a walk or run visibly swing over the cycle.
    for (const char* clipName : {"walk", "run", "sprint"}) {
        const auto clip = ClipLibrary::Humanoid().Find(clipName);
        float armMin = 1e9f, armMax = -1e9f, legMin = 1e9f, legMax = -1e9f;
        // Stops at 31/32, since phase 1 closes the cycle that phase 0 opens.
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
    // Multiplying one rotation by the inverse of the other leaves the turn between them, and its
    // angle is how far the chest moves between the two phases.
    EXPECT_GT(glm::degrees(glm::angle(a[HumanBone::Chest] * glm::inverse(b[HumanBone::Chest]))), 2.0f);
}

TEST(AnimHumanoid, EngineClipsAreTheGenericMotionsWithoutGameCurvesOrEvents) {
    // A game's weapon poses, moves and gestures, with the curves and events its code reads, are its
    // own content: the engine's clips are plain body motion.
    ClipLibrary lib;
    HumanoidClips::AddAll(lib);
    const std::vector<std::string> generic = {"crouch_idle",
                                              "crouch_strafe_left",
                                              "crouch_strafe_right",
                                              "crouch_walk",
                                              "death",
                                              "fall",
                                              "hurt",
                                              "idle",
                                              "roll",
                                              "run",
                                              "sprint",
                                              "strafe_left",
                                              "strafe_right",
                                              "walk",
                                              "walk_back"};
    // Vectors compare element by element, so an added, missing or reordered name fails here. A new
    // generic clip has to go into the list at its alphabetical place.
    EXPECT_EQ(lib.Names(), generic);
    for (const std::string& name : lib.Names()) {
        const auto clip = lib.Find(name);
        EXPECT_TRUE(clip->curves.empty()) << name;
        EXPECT_TRUE(clip->events.empty()) << name;
    }
}

// Counts the calls to AddWave, which has no other way to report back because it is passed as a
// plain function.
int wavesMade = 0;

void AddWave(ClipLibrary& lib) {
    ++wavesMade;
    AnimClip wave;
    wave.name = "test_wave";
    wave.duration = 0.5f;
    wave.curves["Busy"] = FloatCurve::Constant(1.0f);
    lib.Add(std::move(wave));
}

TEST(AnimHumanoid, AProgramsClipsJoinTheHumanoidLibraryOnceBesideTheGenericOnes) {
    // The size and the idle handle are taken before the first registration, so the checks below
    // compare against the library as it was, whatever number of clips it holds.
    const std::size_t before = ClipLibrary::Humanoid().Names().size();
    const auto idle = ClipLibrary::Humanoid().Find("idle");
    // A type registration runs once per test world, so the same function comes again.
    ClipLibrary::AddHumanoidClips(&AddWave);
    ClipLibrary::AddHumanoidClips(&AddWave);
    // A null function must be accepted and add nothing; the size check below would show a stray
    // clip.
    ClipLibrary::AddHumanoidClips(nullptr);
    EXPECT_EQ(wavesMade, 1);
    const auto wave = ClipLibrary::Humanoid().Find("test_wave");
    ASSERT_TRUE(wave);
    EXPECT_FLOAT_EQ(wave->duration, 0.5f);
    EXPECT_EQ(ClipLibrary::Humanoid().Names().size(), before + 1);
    EXPECT_EQ(ClipLibrary::Humanoid().Find("idle"), idle) << "the generic clips are not made again";
}

}  // namespace
}  // namespace platform
