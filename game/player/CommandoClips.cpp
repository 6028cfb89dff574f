#include "game/player/CommandoClips.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/IKSolver.h"

using platform::AnimClip;
using platform::AnimEvent;
using platform::AnimEventArg;
using platform::FloatCurve;
using platform::HumanoidRig;
using platform::IKSolver;
using platform::Pose;
using H = platform::HumanBone;

// Upper-body pose holding a gun: hands put on the weapon by IK, elbows out and down.
void CommandoClips::HoldWeapon(Pose& p, bool rifle, float recoil, float sway) {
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

AnimClip CommandoClips::Aim(const char* name, bool rifle) {
    AnimClip clip;
    clip.name = name;
    clip.duration = 2.4f;
    clip.loop = true;
    Bake(clip, 12, [&](float t, Pose& p) { HoldWeapon(p, rifle, 0.0f, 0.6f * std::sin(2.0f * kPi * t)); });
    return clip;
}

AnimClip CommandoClips::Fire(const char* name, bool rifle) {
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

AnimClip CommandoClips::Reload(const char* name, bool rifle) {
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

AnimClip CommandoClips::Throw() {
    AnimClip clip;
    clip.name = "throw";
    clip.duration = 1.0f;
    clip.loop = false;
    clip.curves["BZWep"] = FloatCurve({{0.0f, 1.0f}, {0.95f, 1.0f}, {1.0f, 0.0f}});
    AnimEvent take{"GrenadeAnimationEvent", 0.2f, AnimEventArg::String};
    take.stringValue = "Take";
    AnimEvent release{"GrenadeAnimationEvent", 0.55f, AnimEventArg::String};
    release.stringValue = "Throw";
    AnimEvent end{"GrenadeAnimationEvent", 0.95f, AnimEventArg::String};
    end.stringValue = "End";
    clip.events = {take, release, end};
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

AnimClip CommandoClips::Punch() {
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

// A parkour move: the root rises and moves forward by keyed root motion, the body tucks over the
// obstacle, and the curves tell the game a move runs and how to shape the capsule.
AnimClip CommandoClips::Parkour(const char* name, float duration, float rise, float forward, float drop) {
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
AnimClip CommandoClips::Taunt() {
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
AnimClip CommandoClips::Drink() {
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

void CommandoClips::AddAll(platform::ClipLibrary& lib) {
    // Low behind a waist-high wall: the head stays under its top.
    lib.Add(Idle("cover_idle", 0.42f, 50.0f, true));
    // Into cover at a run-down crouch; the slide is done (the cover code is told) near its end.
    AnimClip slide = Locomotion({"cover_slide",
                                 platform::HumanoidClips::kCrouchWalkSpeed,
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
    lib.Add(Aim("aim_rifle", true));
    lib.Add(Aim("aim_pistol", false));
    lib.Add(Fire("fire_rifle", true));
    lib.Add(Fire("fire_pistol", false));
    lib.Add(Reload("reload_rifle", true));
    lib.Add(Reload("reload_pistol", false));
    lib.Add(Throw());
    lib.Add(Punch());
    lib.Add(Parkour("vault", 1.0f, 0.45f, 1.6f, 0.45f));
    lib.Add(Parkour("climb", 1.5f, 1.3f, 0.8f, 0.0f));
    lib.Add(Parkour("getup", 1.3f, 1.0f, 0.6f, 0.0f));
    lib.Add(Taunt());
    lib.Add(Drink());
}
