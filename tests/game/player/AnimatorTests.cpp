/*
 * Runs characters with the "Player" controller in a small world, a fixed step at a time, and
 * checks what an animator passes on: named events to components, root motion to the transform or
 * to whoever takes it, and bone positions in world space. Scene registers the clips and adds the
 * systems before a character is made. A test then sets parameters or triggers, calls Run and reads
 * the results from the animator, the transform or a recording component. The last cases cover
 * animators that are disabled, destroyed or without a controller.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/CommandoClips.h"
#include "platform/anim/AnimSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorListener.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {
namespace {

// The handler is bound to the event's string in the constructor, so that string must match the
// name the clip's events carry. Steps are kept in order of arrival.
struct GrenadeHand : Component {
    GrenadeHand() { Handles("GrenadeAnimationEvent", &GrenadeHand::OnGrenade); }
    void OnGrenade(const std::string& step) { steps.push_back(step); }
    std::vector<std::string> steps;
};

struct Capsule : Component, AnimatorListener {
    // Returning true claims the motion, so the animator leaves the transform alone. Summing the
    // per-frame steps gives the whole distance travelled.
    bool OnAnimatorMove(Animator&, const glm::vec3& dp, const glm::quat&) override {
        moved += dp;
        return true;
    }
    void OnAnimatorIK(Animator& a, int) override {
        ++ikPasses;
        // The target lies 5 m along world +Z at a height of 1.6 m above the object's origin. It
        // does not turn with the object.
        a.controller()->SetLookAtPosition(a.transform().position() + glm::vec3(0, 1.6f, 5));
        a.controller()->SetLookAtWeight(1.0f);
    }
    glm::vec3 moved{0.0f};
    int ikPasses = 0;
};

struct Scene {
    Scene() {
        // The characters run the commando's controller, which names the game's clips.
        ClipLibrary::AddHumanoidClips(&CommandoClips::AddAll);
        world.AddSystem<AnimSystem>();
        PhysicsSystem::AddTo(world);  // after the animation system, as the program orders them
    }
    Animator& Character(const char* name, glm::vec3 at = glm::vec3(0.0f), float yawDegrees = 0.0f) {
        GameObject& o = world.Create(name);
        o.transform().SetPositionAndRotation(at,
                                             glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        return o.AddComponent<Animator>("Player");
    }
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        // The small margin absorbs the rounding of repeated additions: 0.1 s at 1/60 gives 6
        // frames, not a seventh when the sum lands just under 0.1.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            world.Frame(dt);
        }
    }
    World world;
};

TEST(AnimBridge, AnimationEventsReachTheObjectsComponentsByName) {
    Scene s;
    Animator& a = s.Character("player");
    auto& hand = a.gameObject().AddComponent<GrenadeHand>();
    ASSERT_TRUE(a.HasController());
    s.Run(0.1f);
    a.SetTrigger("ThrowGrenade");
    s.Run(1.5f);
    // The whole list is compared, so a step that is missing, repeated or out of order fails.
    EXPECT_EQ(hand.steps, (std::vector<std::string>{"Take", "Throw", "End"}));
    EXPECT_TRUE(a.GetCurrentStateInfo(1).IsName("Empty"));
}

TEST(AnimBridge, RootMotionMovesTheTransformAlongItsHeading) {
    struct Case {
        float yaw;
        glm::vec3 direction;
    };
    // A positive yaw turns +Z towards +X, so 90 degrees walks along +X and -90 along -X.
    for (const Case& k : {Case{0.0f, {0, 0, 1}}, Case{90.0f, {1, 0, 0}}, Case{-90.0f, {-1, 0, 0}}}) {
        Scene s;
        Animator& a = s.Character("walker", {3, 0, -2}, k.yaw);
        a.SetFloat("SPD", 0.9f);  // the keyboard's walk
        s.Run(1.0f);
        const glm::vec3 moved = a.transform().position() - glm::vec3(3, 0, -2);
        // One second of walking should cover kWalkSpeed metres. The tolerance is on the length of
        // the difference, so sideways or vertical drift counts too.
        EXPECT_NEAR(glm::length(moved - k.direction * HumanoidClips::kWalkSpeed), 0.0f, 0.08f)
            << "yaw " << k.yaw << " moved " << moved.x << "," << moved.z;
    }
}

TEST(AnimBridge, ACapsuleThatTakesRootMotionMovesInsteadOfTheTransform) {
    Scene s;
    Animator& a = s.Character("player");
    auto& capsule = a.gameObject().AddComponent<Capsule>();
    a.SetFloat("SPD", 2.0f);
    s.Run(1.0f);
    // Exact equality is meant: once the listener has claimed the motion, not even a small part of
    // it may reach the transform.
    EXPECT_EQ(a.transform().position(), glm::vec3(0.0f));
    EXPECT_NEAR(capsule.moved.z, HumanoidClips::kRunSpeed, 0.15f);
    // One second is 60 frames with an IK pass in each; one fewer is tolerated.
    EXPECT_GE(capsule.ikPasses, 59);

    Scene still;
    Animator& b = still.Character("npc");
    // Nobody takes the motion here and the flag is off, so it is dropped while the clip's time
    // still advances.
    b.applyRootMotion = false;
    b.SetFloat("SPD", 2.0f);
    still.Run(0.5f);
    EXPECT_EQ(b.transform().position(), glm::vec3(0.0f));
    EXPECT_GT(b.GetCurrentStateInfo(0).normalizedTime, 0.5f) << "it still animates";
}

TEST(AnimBridge, RootMotionGoesThroughAnEnabledCharacterCapsuleSoWallsHoldIt) {
    Scene s;
    GameObject& floor = s.world.Create("floor");
    // A centre at -0.5 with a height of 1 puts the floor's top at y = 0, where the runner stands.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize(glm::vec3(40, 1, 40));
    GameObject& wall = s.world.Create("wall");
    wall.transform().SetPosition({0, 1, 2});
    wall.AddComponent<BoxCollider>().SetSize(glm::vec3(6, 2, 0.5f));
    Animator& a = s.Character("runner");
    auto& capsule = a.gameObject().AddComponent<CharacterController>();
    a.SetFloat("SPD", 2.0f);  // runs at 3.5 m/s straight at a wall 1.75 m ahead
    s.Run(2.0f);
    const float z = a.transform().position().z;
    EXPECT_LT(z, 2 - 0.25f - capsule.radius() + 0.05f) << "the wall stopped it";
    EXPECT_GT(z, 1.0f) << "it did run up to the wall";

    capsule.SetEnabled(false);  // a disabled capsule hands the motion back to the transform
    s.Run(0.5f);
    // Half a second at 3.5 m/s is about 1.75 m. As z was already above 1, passing z + 1 means the
    // runner has gone beyond the wall's centre at 2.
    EXPECT_GT(a.transform().position().z, z + 1.0f);
}

TEST(AnimBridge, DisabledAnimatorStandsStillAndADestroyedOneIsForgotten) {
    Scene s;
    Animator& a = s.Character("a");
    Animator& b = s.Character("b");
    a.SetFloat("SPD", 1.0f);
    s.Run(0.2f);
    const float t = a.GetCurrentStateInfo(0).normalizedTime;
    const glm::vec3 p = a.transform().position();
    a.SetEnabled(false);
    s.Run(0.5f);
    // Compared exactly, because a disabled animator must not advance at all over the half second.
    EXPECT_EQ(a.GetCurrentStateInfo(0).normalizedTime, t);
    EXPECT_EQ(a.transform().position(), p);
    a.SetEnabled(true);
    s.Run(0.1f);
    EXPECT_GT(a.GetCurrentStateInfo(0).normalizedTime, t);

    s.world.Destroy(b.gameObject());
    s.Run(0.1f);
    // Only "a" is left. The frames run after Destroy also show that the system does not touch the
    // removed animator.
    EXPECT_EQ(s.world.GetSystem<AnimSystem>()->AnimatorCount(), 1u);
}

TEST(AnimBridge, MissingControllerIsLoggedAndLeavesAHarmlessAnimator) {
    Scene s;
    GameObject& o = s.world.Create("broken");
    Animator& a = o.AddComponent<Animator>("NoSuchController");
    EXPECT_FALSE(a.HasController());
    a.SetFloat("SPD", 1.0f);
    s.Run(0.1f);
    // Without a controller there is no parameter to hold the value, so the write is dropped and
    // the read gives zero.
    EXPECT_EQ(a.GetFloat("SPD"), 0.0f);
    EXPECT_FALSE(a.GetCurrentStateInfo(0).valid);
    // The renderer still gets a standing rest pose to draw.
    EXPECT_GT(a.BoneWorldPosition(HumanBone::Head).y, 1.4f);
}

TEST(AnimBridge, BoneWorldMatricesFollowTheObject) {
    Scene s;
    Animator& a = s.Character("p", {10, 0, 5}, 90.0f);
    s.Run(0.05f);
    const glm::vec3 hand = a.BoneWorldPosition(HumanBone::RightHand);
    const glm::vec3 head = a.BoneWorldPosition(HumanBone::Head);
    EXPECT_NEAR(head.x, 10.0f, 0.15f);
    EXPECT_NEAR(head.z, 5.0f, 0.15f);
    // Facing +X, the character's right is -Z.
    EXPECT_LT(hand.z, 5.0f - 0.1f);
}

}  // namespace
}  // namespace platform
