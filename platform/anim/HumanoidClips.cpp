/*
 * Generates humanoid animation clips from formulas instead of loading them. Each builder here sets
 * a clip's name, length and loop flag, then hands Bake a function that fills a pose for a
 * normalised time t. Inside it, one or two scalars such as tuck or fall are worked out first and
 * scale many joint angles, in degrees, so the body moves as one. Travel over the ground goes into
 * velocityZ, while the hips stay close to the origin. AddAll registers the results, with the gaits
 * coming from parameter rows passed to Locomotion.
 */
#include "platform/anim/HumanoidClips.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/HumanoidRig.h"

namespace platform {

using H = HumanBone;

AnimClip HumanoidClips::Roll() {
    AnimClip clip;
    clip.name = "roll";
    clip.duration = 0.9f;
    clip.loop = false;
    // Forward speed holds until 0.7 and then drops to 0.6 as the body comes up. It averages 2.81
    // over the clip, about 2.5 units of travel in 0.9 s.
    clip.velocityZ = FloatCurve({{0.0f, 3.2f}, {0.7f, 3.2f}, {1.0f, 0.6f}});
    Bake(clip, 36, [&](float t, Pose& p) {
        const float tuck = Keys({{0.0f, 0.0f}, {0.15f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}}, t);
        // One full turn about the hips. The argument reaches 0 at t = 0.12 and 1 at t = 0.78, so
        // the turn nearly matches the tucked span of 0.15 to 0.75. It runs from about -0.18 to
        // 1.33 over the clip, so the first and last poses rely on how Smooth treats input outside
        // 0..1.
        const float spin = 360.0f * Smooth((t - 0.12f) / 0.66f);
        // The hips are lowest at t = 0.45, where the spin's argument is exactly 0.5. The first and
        // last heights match, so the roll ends at the height it began.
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

AnimClip HumanoidClips::Hurt() {
    AnimClip clip;
    clip.name = "hurt";
    clip.duration = 0.45f;
    clip.loop = false;
    Bake(clip, 12, [&](float t, Pose& p) {
        // The blow peaks at t = 0.15, about 0.07 s in, and the rest of the clip recovers from it.
        // The offsets scaled by hit are zero at both ends, so the clip starts and finishes in the
        // same stance.
        const float hit = Keys({{0.0f, 0.0f}, {0.15f, 1.0f}, {1.0f, 0.0f}}, t);
        p.hipsPosition =
            glm::vec3(0.0f, HumanoidRig::kStandingHipsHeight - 0.03f - 0.04f * hit, -0.03f * hit);
        p[H::Spine] = Euler(-10.0f * hit, 5.0f * hit);
        p[H::Chest] = Euler(-14.0f * hit, 8.0f * hit);
        p[H::Head] = Euler(-18.0f * hit, 0.0f, 6.0f * hit);
        RelaxedArms(p, -15.0f * hit, -10.0f * hit, 20.0f + 30.0f * hit);
        // The foot targets don't depend on t, so the feet stay put while the hips sink by up to
        // 0.04 and shift back by up to 0.03.
        PlantFoot(p, H::LeftFoot, {-kHipHalfWidth - 0.02f, HumanoidRig::kAnkleHeight, 0.03f});
        PlantFoot(p, H::RightFoot, {kHipHalfWidth + 0.02f, HumanoidRig::kAnkleHeight, -0.05f});
    });
    return clip;
}

AnimClip HumanoidClips::Death() {
    AnimClip clip;
    clip.name = "death";
    clip.duration = 1.6f;
    clip.loop = false;
    // Negative speed carries the body backwards, the way it topples. It reaches zero at 0.6, the
    // same time fall reaches 1, so the body doesn't slide once it is down; move both keys
    // together.
    clip.velocityZ = FloatCurve({{0.0f, -0.8f}, {0.45f, -0.6f}, {0.6f, 0.0f}, {1.0f, 0.0f}});
    Bake(clip, 24, [&](float t, Pose& p) {
        const float fall = Keys({{0.0f, 0.0f}, {0.2f, 0.15f}, {0.6f, 1.0f}, {1.0f, 1.0f}}, t);
        // The knees give way first: buckle peaks at 0.25, when fall has barely started, and eases
        // as the body goes flat. The 0.1 left at the end keeps the left knee bent by 9 degrees.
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

// Falling: arms thrown out for balance and flailing a little, knees drawn up ready to land. A loop
// held for as long as the character is in the air; no root motion, gravity moves the capsule.
AnimClip HumanoidClips::Fall() {
    AnimClip clip;
    clip.name = "fall";
    clip.duration = 0.8f;
    clip.loop = true;
    Bake(clip, 24, [&](float t, Pose& p) {
        // One full cycle over the clip. Every sine below uses w or 2w plus a fixed phase, so the
        // poses at t = 0 and t = 1 match and the loop has no jump. A fractional multiple of w
        // would break that.
        const float w = 2.0f * kPi * t;
        const float flail = std::sin(w);
        const float hipsHeight = HumanoidRig::kStandingHipsHeight - 0.04f + 0.01f * std::sin(2.0f * w);
        p.hipsPosition = glm::vec3(0.0f, hipsHeight, 0.0f);
        p[H::Hips] = Euler(-4.0f);
        p[H::Spine] = Euler(8.0f + 2.0f * flail);
        p[H::Chest] = Euler(6.0f);
        p[H::Neck] = Euler(-6.0f);
        p[H::Head] = Euler(-10.0f + 3.0f * std::sin(w + 1.0f));
        // The arms pitch in opposition, -5 against -35 degrees when flail is 1, and the differing
        // phases of 0.7 and 2.2 keep their sideways swing from mirroring.
        p[H::LeftUpperArm] = Euler(-20.0f + 15.0f * flail, 0.0f, -75.0f - 10.0f * std::sin(w + 0.7f));
        p[H::RightUpperArm] = Euler(-20.0f - 15.0f * flail, 0.0f, 75.0f + 10.0f * std::sin(w + 2.2f));
        p[H::LeftLowerArm] = Euler(-30.0f - 10.0f * flail);
        p[H::RightLowerArm] = Euler(-30.0f + 10.0f * flail);
        p[H::LeftHand] = Euler(0.0f, 0.0f, -10.0f);
        p[H::RightHand] = Euler(0.0f, 0.0f, 10.0f);
        // One knee higher than the other, trading places slowly as the legs pedal.
        p[H::LeftUpperLeg] = Euler(-45.0f - 12.0f * flail, 0.0f, -6.0f);
        // With flail at 1 the thighs are at -57 left and -18 right; at -1 they are at -33 and -42,
        // so the right knee takes the lead for part of each cycle.
        p[H::RightUpperLeg] = Euler(-30.0f + 12.0f * flail, 0.0f, 6.0f);
        p[H::LeftLowerLeg] = Euler(70.0f + 10.0f * flail);
        p[H::RightLowerLeg] = Euler(55.0f - 10.0f * flail);
        p[H::LeftFoot] = Euler(15.0f);
        p[H::RightFoot] = Euler(15.0f);
    });
    return clip;
}

// Registers the whole set. The Locomotion rows are filled by position and most values are plain
// floats, so two swapped numbers would still compile; keep to the column order noted below.
void HumanoidClips::AddAll(ClipLibrary& lib) {
    lib.Add(Idle("idle", HumanoidRig::kStandingHipsHeight - 0.02f, 2.0f, false));
    lib.Add(Idle("crouch_idle", 0.58f, 22.0f, true));
    //                 name            speed             direction      cycle stance hips  bob     lift  lean
    //                 arms elbow width
    lib.Add(Locomotion(
        {"walk", kWalkSpeed, {0, 1}, 0.9f, 0.55f, 0.91f, 0.012f, 0.09f, 4.0f, 22.0f, 12.0f, 0.0f}));
    lib.Add(Locomotion(
        {"walk_back", kWalkBackSpeed, {0, -1}, 0.9f, 0.55f, 0.92f, 0.01f, 0.08f, -2.0f, 12.0f, 12.0f, 0.0f}));
    // Run and sprint are the gaits with a negative bob.
    lib.Add(
        Locomotion({"run", kRunSpeed, {0, 1}, 0.66f, 0.36f, 0.88f, -0.03f, 0.2f, 10.0f, 38.0f, 60.0f, 0.0f}));
    lib.Add(Locomotion(
        {"sprint", kSprintSpeed, {0, 1}, 0.6f, 0.25f, 0.85f, -0.035f, 0.28f, 18.0f, 55.0f, 85.0f, 0.0f}));
    // Negative x is left, as with the foot targets in Hurt. The strafe rows differ just in name
    // and the sign of x, so tune both together.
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
    // Mirrors the left-hand row. Its hips value of 0.47 is well below the 0.62 of crouch_walk.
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
    lib.Add(Hurt());
    lib.Add(Death());
    lib.Add(Fall());
}

}  // namespace platform
