// The commando's controller states for taunting, drinking and falling, driven by the parameters the
// player code writes, and the clips behind them.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/CommandoClips.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/Controller.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/IKSolver.h"
#include "platform/anim/StateBehaviour.h"

namespace platform {
namespace {

// The commando's clips join the humanoid library as the game's type registration adds them; the
// registration itself is not run here, as a test below puts its own behaviour under the drink's name.
const ClipLibrary& CommandoLibrary() {
    // This runs on each call, ahead of the fetch below, so a test has the commando's clips
    // whichever helper it reaches first.
    ClipLibrary::AddHumanoidClips(&CommandoClips::AddAll);
    return ClipLibrary::Humanoid();
}

// A failed load is reported here with the loader's own message and yields null. ASSERT_* cannot be
// used in a function that returns a value, so each caller asserts on the result before building a
// Controller from it.
std::shared_ptr<const ControllerAsset> LoadPlayer() {
    std::string error;
    auto asset =
        ControllerAsset::Load(std::string(ORVANE_ANIM_DATA_DIR) + "/Player.json", CommandoLibrary(), error);
    EXPECT_TRUE(asset) << error;
    return asset;
}

// Steps in whole frames until at least `seconds` have passed, so the time is rounded up: 0.04 s
// takes three updates, 0.05 s in all. Tests leave slack around blends and clip ends for this.
void Advance(Controller& c, float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
        c.Update(1.0f / 60.0f);
    }
}

// Returning a std::string makes the checks against literals and the table's const char* fields
// compare text, not pointers.
std::string Current(const Controller& c, int layer) { return std::string(c.GetCurrentStateInfo(layer).name); }

TEST(AnimPlayer, BoolDrivenStatesAreEnteredWhileSetAndLeftWhenCleared) {
    auto asset = LoadPlayer();
    ASSERT_TRUE(asset);
    struct Case {
        const char* param;
        const char* layer;
        const char* state;
        const char* back;
        bool sprinting;  // enter from the sprint state rather than from standing
    };
    // The last two rows differ only in where the fall starts. Sprint and SPD stay set throughout
    // the third, so clearing Fall must lead back to Sprint and not to Locomotion.
    const Case cases[] = {{"Taunt", "UpperBody", "Taunt", "Empty", false},
                          {"Fall", "Base", "Fall", "Locomotion", false},
                          {"Fall", "Base", "Fall", "Sprint", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.param) + (k.sprinting ? " from sprint" : ""));
        const int id = asset->FindParameter(k.param);
        ASSERT_GE(id, 0);
        // The type matters: a Bool holds its state until it is cleared, while a trigger is used up
        // on entry, as the drink test shows.
        EXPECT_EQ(asset->parameters[static_cast<std::size_t>(id)].type, ParamType::Bool);
        Controller c(asset);
        const int layer = c.GetLayerIndex(k.layer);
        ASSERT_GE(layer, 0);
        // Sprint needs its flag and a speed, then half a second to blend in. The check is an
        // ASSERT because a row that starts elsewhere would prove nothing about falling out of a
        // sprint.
        if (k.sprinting) {
            c.SetFloat("SPD", 2.0f);
            c.SetBool("Sprint", true);
            Advance(c, 0.5f);
            ASSERT_EQ(Current(c, 0), "Sprint");
        }
        Advance(c, 0.2f);
        // Without this, a layer that already sat in the state would pass the check after the
        // parameter is set.
        EXPECT_NE(Current(c, layer), k.state) << "not before the parameter is set";
        c.SetBool(k.param, true);
        Advance(c, 0.4f);
        EXPECT_EQ(Current(c, layer), k.state);
        // Being in the state is not enough: the blend into it must also be over within the 0.4 s.
        EXPECT_FALSE(c.IsInTransition(layer));
        c.SetBool(k.param, false);
        Advance(c, 0.8f);
        EXPECT_EQ(Current(c, layer), k.back);
    }
}

TEST(AnimPlayer, TauntPlaysOnTheUpperBodyWhileTheLegsKeepWalking) {
    auto asset = LoadPlayer();
    ASSERT_TRUE(asset);
    Controller c(asset);
    c.SetFloat("SPD", 1.0f);
    c.SetBool("Taunt", true);
    Advance(c, 0.5f);
    EXPECT_EQ(Current(c, c.GetLayerIndex("UpperBody")), "Taunt");
    // The same controller is in Taunt on one layer and Locomotion on the other, so the taunt must
    // not pull the base layer out of its walk.
    EXPECT_EQ(Current(c, 0), "Locomotion");
    EXPECT_GT(glm::length(c.DeltaPosition()), 0.0f) << "the walk still carries the body";
    // Aiming takes the hands back: the player code clears the taunt while aiming.
    c.SetBool("Taunt", false);
    // Both parameters change with no update between them, as in one frame of player code, and the
    // upper body has 0.6 s to get from Taunt to AimRifle.
    c.SetBool("Aim", true);
    Advance(c, 0.6f);
    EXPECT_EQ(Current(c, c.GetLayerIndex("UpperBody")), "AimRifle");
}

// Counts what the drink-model hook would hear.
struct DrinkHook : StateBehaviour {
    // The factory makes the instances and the test holds none of them, so the counts are static.
    // They outlive a controller and have to be zeroed before use.
    static inline int enters = 0, exits = 0;
    static inline std::string type;
    void OnStateEnter(Controller&, const AnimStateInfo&, int) override { ++enters; }
    void OnStateExit(Controller&, const AnimStateInfo&, int) override { ++exits; }
};

TEST(AnimPlayer, DrinkTriggerPlaysOnceShowsTheBottleAndKeepsTheHandsBusy) {
    // The asset finds its behaviour by this exact string, so the spelling must stay as it is.
    // Registration has to come before the asset is loaded and the controller built, since the type
    // is checked before the first update.
    StateBehaviour::Register("AniamtionStateBehavior", [](const BehaviourArgs& args) {
        auto it = args.find("animationType");
        DrinkHook::type = it == args.end() ? "" : it->second;
        return std::make_unique<DrinkHook>();
    });
    DrinkHook::enters = DrinkHook::exits = 0;
    auto asset = LoadPlayer();
    ASSERT_TRUE(asset);
    const int id = asset->FindParameter("Drink");
    ASSERT_GE(id, 0);
    EXPECT_EQ(asset->parameters[static_cast<std::size_t>(id)].type, ParamType::Trigger);
    Controller c(asset);
    EXPECT_EQ(DrinkHook::type, "Drink");
    const int upper = c.GetLayerIndex("UpperBody");
    Advance(c, 0.2f);
    // Reads zero at rest, which gives the later checks their meaning: above 0.5 during the drink,
    // then back to zero.
    EXPECT_FLOAT_EQ(c.GetFloat("BZWep"), 0.0f);
    EXPECT_EQ(DrinkHook::enters, 0);

    c.SetTrigger("Drink");
    Advance(c, 0.3f);
    EXPECT_EQ(Current(c, upper), "Drink");
    EXPECT_EQ(DrinkHook::enters, 1) << "the bottle shows as the drink starts";
    EXPECT_EQ(DrinkHook::exits, 0);
    EXPECT_GT(c.GetFloat("BZWep"), 0.5f) << "weapon code must wait while the hand holds the bottle";
    EXPECT_FALSE(c.GetBool("Drink")) << "the trigger is used up";

    // With the 0.3 s already played this makes about 2.1 s since the trigger, leaving roughly half
    // a second for the blends around the clip.
    Advance(c, 1.8f);  // past the clip's 1.6 s
    EXPECT_EQ(Current(c, upper), "Empty");
    EXPECT_EQ(DrinkHook::enters, 1) << "one trigger, one drink";
    EXPECT_EQ(DrinkHook::exits, 1) << "the bottle hides when the drink ends";
    EXPECT_FLOAT_EQ(c.GetFloat("BZWep"), 0.0f);

    // Dying mid-drink drops the bottle too.
    c.SetTrigger("Drink");
    Advance(c, 0.3f);
    ASSERT_EQ(DrinkHook::enters, 2);
    c.SetBool("Dead", true);
    // At most about 0.8 s of the 1.6 s drink has gone by here, so the second exit comes from the
    // death and not from the clip running out.
    Advance(c, 0.5f);
    EXPECT_EQ(Current(c, upper), "Dead");
    EXPECT_EQ(DrinkHook::exits, 2);
}

// Samples the clip by itself, with no controller or blending. `t` is a fraction of the clip, not
// seconds: 0.5 in the 1.6 s drink is 0.8 s in.
glm::vec3 Joint(const AnimClip& clip, float t, HumanBone bone) {
    Pose p;
    clip.Sample(t, p);
    return IKSolver::JointPosition(p, bone);
}

TEST(AnimPlayer, DrinkBringsTheRightHandToTheMouthAndBack) {
    const auto clip = CommandoLibrary().Find("drink");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->loop);
    EXPECT_NEAR(clip->duration, 1.6f, 0.2f);
    float closest = 1e9f;
    // Takes 33 samples with both ends included, about 0.05 s apart in a 1.6 s clip, so a short
    // touch at the mouth is not stepped over.
    for (int i = 0; i <= 32; ++i) {
        const float t = i / 32.0f;
        closest = std::min(
            closest, glm::length(Joint(*clip, t, HumanBone::RightHand) - Joint(*clip, t, HumanBone::Head)));
    }
    EXPECT_LT(closest, 0.2f) << "the bottle reaches the face";
    // The hand must be far from the head at both ends; otherwise a clip that held it at the face
    // throughout would pass the check above.
    for (float t : {0.0f, 1.0f}) {
        const glm::vec3 hand = Joint(*clip, t, HumanBone::RightHand);
        EXPECT_GT(glm::length(hand - Joint(*clip, t, HumanBone::Head)), 0.45f) << "hand low at t=" << t;
    }
    // The left hand stays down: one-handed.
    EXPECT_LT(Joint(*clip, 0.5f, HumanBone::LeftHand).y, Joint(*clip, 0.5f, HumanBone::Chest).y);
}

TEST(AnimPlayer, TauntRaisesTheArmAndPuffsTheChestThenSettles) {
    const auto clip = CommandoLibrary().Find("taunt");
    const auto idle = CommandoLibrary().Find("idle");
    ASSERT_TRUE(clip && idle);
    EXPECT_FALSE(clip->loop);
    EXPECT_NEAR(clip->duration, 2.0f, 0.3f);
    const float shoulder = Joint(*clip, 0.5f, HumanBone::RightUpperArm).y;
    // The hand may be up to 0.2 below the shoulder joint and still count as raised.
    EXPECT_GT(Joint(*clip, 0.5f, HumanBone::RightHand).y, shoulder - 0.2f) << "arm up in front";
    // The beckon moves the hand: it is a gesture, not a held pose.
    float lo = 1e9f, hi = -1e9f;
    // Covers the middle of the clip, from t = 0.35 to 0.35 + 0.45 = 0.80. The product is a float
    // before the division by 20, so no step is lost to integer division.
    for (int i = 0; i <= 20; ++i) {
        const float z = Joint(*clip, 0.35f + 0.45f * i / 20.0f, HumanBone::RightHand).z;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
    EXPECT_GT(hi, 0.3f) << "reaching towards the one taunted";
    // A held pose would give a spread near zero, however far forward the hand was.
    EXPECT_GT(hi - lo, 0.08f);
    // Chest out: the head sits further back over the hips than at rest.
    EXPECT_LT(Joint(*clip, 0.5f, HumanBone::Head).z, Joint(*idle, 0.0f, HumanBone::Head).z - 0.02f);
    // It ends where it started, so blending out does not jump.
    for (HumanBone b : {HumanBone::RightHand, HumanBone::LeftHand, HumanBone::Head}) {
        EXPECT_LT(glm::length(Joint(*clip, 1.0f, b) - Joint(*clip, 0.0f, b)), 0.05f) << HumanoidRig::Name(b);
    }
}

TEST(AnimPlayer, FallLoopsWithArmsOutAndKneesBent) {
    const auto clip = CommandoLibrary().Find("fall");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->loop);
    EXPECT_FALSE(clip->HasRootMotion()) << "gravity moves the capsule, not the clip";
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(t);
        // Left is negative x and right positive, so the signs also catch arms that are crossed or
        // swapped.
        EXPECT_LT(Joint(*clip, t, HumanBone::LeftHand).x, -0.45f);
        EXPECT_GT(Joint(*clip, t, HumanBone::RightHand).x, 0.45f);
        for (auto [hip, knee, ankle] :
             {std::tuple{HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
              std::tuple{HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot}}) {
            const glm::vec3 a = Joint(*clip, t, hip), k = Joint(*clip, t, knee), f = Joint(*clip, t, ankle);
            // The angle lies between the thigh's direction and the shin's, so a straight leg gives
            // 0 and a right-angled knee 90. Rounding can take the dot product of two unit vectors
            // just past 1, where acos returns NaN, hence the clamp.
            const float bend = glm::degrees(
                std::acos(std::clamp(glm::dot(glm::normalize(k - a), glm::normalize(f - k)), -1.0f, 1.0f)));
            EXPECT_GT(bend, 30.0f) << HumanoidRig::Name(knee);
        }
    }
    // The loop joins up and the limbs move within it.
    EXPECT_LT(glm::length(Joint(*clip, 0.0f, HumanBone::LeftHand) - Joint(*clip, 1.0f, HumanBone::LeftHand)),
              0.01f);
    // Compares points half a cycle apart, because a frozen clip would pass the join check above.
    EXPECT_GT(
        glm::length(Joint(*clip, 0.25f, HumanBone::LeftHand) - Joint(*clip, 0.75f, HumanBone::LeftHand)),
        0.05f);
}

}  // namespace
}  // namespace platform
