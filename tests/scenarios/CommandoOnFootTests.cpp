// The commando on foot across the Yard, headless, through the game's own input path: scripted
// "Vertical" / "Jump" / "Fire1" go through the bindings, InputControl, the cover probe, the
// Animator's root motion and the character capsule, and the camera rig follows. Positions,
// speeds and animation states are checked as a player would see them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/player/AnimStates.h"
#include "game/player/CameraRig.h"
#include "game/player/CoverSystemControl.h"
#include "game/player/InputControl.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "tests/support/CommandoWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Level {
    platform::World world;
    platform::GameObject* player = nullptr;
    CameraRig* rig = nullptr;
    platform::Animator* anim = nullptr;
    InputControl* input = nullptr;
    CoverSystemControl* cover = nullptr;

    explicit Level(const char* scene) {
        platform::DataErrors errors;
        EXPECT_TRUE(testsupport::SetUpCommandoWorld(world, errors));
        platform::SceneDocument doc;
        EXPECT_TRUE(platform::SceneLoader::ParseScene(scene, doc, errors));
        platform::SceneLoader::Instantiate(world, doc, errors);
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        world.NotifySceneLoaded();
        player = world.FindWithTag("Player");
        rig = world.FindObjectOfType<CameraRig>();
        if (player) {
            anim = player->GetComponent<platform::Animator>();
            input = player->GetComponent<InputControl>();
            cover = player->GetComponent<CoverSystemControl>();
        }
    }
    void Play(std::shared_ptr<platform::ScriptedInput> s) {
        world.GetSystem<platform::InputSystem>()->input().SetScript(std::move(s));
    }
    void Hold(const char* axis, float value) {
        auto s = std::make_shared<platform::ScriptedInput>();
        s->Axis(0, axis, value);
        Play(s);
    }
    void Tap(const char* button) {
        auto s = std::make_shared<platform::ScriptedInput>();
        s->Tap(0, button);
        Play(s);
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world.Frame(kFrame);
    }
    glm::vec3 position() const { return player->transform().position(); }
    bool InState(const char* name) const {
        return anim->GetCurrentStateInfo(0).IsName(name) || anim->GetNextStateInfo(0).IsName(name);
    }
    // Metres per second over `seconds` of whatever is held now.
    float Speed(float seconds) {
        const glm::vec3 from = position();
        Seconds(seconds);
        return glm::length(position() - from) / seconds;
    }
    // Looks towards `point` and walks there, steering the view as a player does.
    bool WalkTo(glm::vec3 point, float limitSeconds = 20) {
        Hold("Vertical", 0.9f);
        for (int i = 0; i < static_cast<int>(limitSeconds / kFrame); ++i) {
            const glm::vec3 d = point - position();
            if (glm::length(glm::vec2(d.x, d.z)) < 0.3f) break;
            rig->SetLook(glm::degrees(std::atan2(d.x, d.z)), 0);
            world.Frame(kFrame);
        }
        Hold("Vertical", 0);
        Seconds(0.5f);
        const glm::vec3 d = point - position();
        return glm::length(glm::vec2(d.x, d.z)) < 0.6f;
    }
};

}  // namespace

TEST(CommandoOnFoot, WalksRunsSprintsRollsAndTakesCoverAcrossTheYard) {
    Level l("Yard");
    ASSERT_NE(l.player, nullptr);
    ASSERT_NE(l.rig, nullptr);
    const glm::vec3 start = l.position();

    // Walk (W on the keyboard) ten metres up the yard's lane, the way the view looks.
    l.Hold("Vertical", 0.9f);
    l.Seconds(1);
    EXPECT_TRUE(l.InState("Locomotion"));
    EXPECT_NEAR(l.Speed(3), platform::HumanoidClips::kWalkSpeed, 0.15f) << "the walk clip's speed";
    l.Seconds(4);
    EXPECT_GT(l.position().z - start.z, 10.0f) << "ten metres walked";
    EXPECT_NEAR(l.position().x, start.x, 0.4f) << "straight ahead";
    EXPECT_NEAR(l.position().y, 0.0f, 0.05f) << "on the floor";

    // Turn back down the lane and run: the stick all the way forward.
    l.Hold("Vertical", 0);
    l.Seconds(0.5f);
    l.rig->SetLook(180, 0);
    l.Hold("Vertical", 1);
    l.Seconds(1);
    EXPECT_TRUE(l.InState("Locomotion"));
    EXPECT_NEAR(l.Speed(1), platform::HumanoidClips::kRunSpeed, 0.35f) << "the run clip's speed";

    // Run mode with the stick forward sprints, until the stamina left runs out.
    l.Tap("ToggleMovement");
    l.Seconds(0.1f);
    l.Hold("Vertical", 1);
    l.input->stamina.current = 5;
    l.Seconds(0.8f);
    EXPECT_TRUE(l.InState("Sprint"));
    EXPECT_NEAR(l.Speed(0.5f), platform::HumanoidClips::kSprintSpeed, 0.6f) << "the sprint clip's speed";
    EXPECT_LT(l.position().z, start.z) << "back past the start, down the lane";
    l.Seconds(2.5f);
    EXPECT_FALSE(l.input->AssignInput) << "out of breath: the controls pause";
    l.Seconds(1);
    EXPECT_LT(l.Speed(1), 0.2f) << "and the commando stands";
    l.input->StaminaAdd(60);  // an energy drink
    l.Seconds(0.2f);
    ASSERT_TRUE(l.input->AssignInput);
    l.Tap("ToggleMovement");
    l.Seconds(0.1f);

    // Roll: the roll clip carries the body on.
    l.Tap("Jump");
    l.Seconds(0.2f);
    EXPECT_TRUE(l.InState("Roll"));
    EXPECT_GT(l.Speed(0.6f), 1.6f) << "the roll moves the body";
    l.Seconds(1.5f);
    EXPECT_TRUE(l.InState("Locomotion"));

    // Cover: walk behind the low wall at (-3.5, -22), face it and walk into it, then let go.
    ASSERT_TRUE(l.WalkTo({-3.5f, 0, -19.5f}));
    l.rig->SetLook(180, 0);
    l.Hold("Vertical", 0.9f);
    l.Seconds(2);
    EXPECT_FALSE(l.cover->Cover) << "walking on into the wall is no stop";
    l.Hold("Vertical", 0);
    l.Seconds(1);
    ASSERT_TRUE(l.cover->Cover) << "stopped in front of the wall: cover";
    EXPECT_TRUE(l.InState("Cover"));
    EXPECT_LT(l.anim->BoneWorldPosition(platform::HumanBone::Head).y, 0.9f) << "crouched below its top";

    // Sideways along the wall, the camera over the left shoulder; off its end, out of cover.
    l.Hold("Horizontal", -1);
    l.Seconds(0.6f);
    EXPECT_TRUE(l.cover->Cover);
    EXPECT_EQ(l.rig->shoulder, CameraRig::Shoulder::Left);
    l.Seconds(3);
    EXPECT_FALSE(l.cover->Cover) << "past the end of the wall";
    EXPECT_EQ(l.rig->shoulder, CameraRig::Shoulder::Right) << "out of cover the camera goes back right";
}

TEST(CommandoOnFoot, CoverPiecesStopTheBody) {
    Level l("PlayerTest");
    ASSERT_NE(l.player, nullptr);
    // The low cover wall across the lane ahead (z 22) holds a sprinting commando.
    l.Hold("Vertical", 1);
    l.Seconds(8);
    EXPECT_LT(l.position().z, 22.0f - 0.25f - 0.25f);
    EXPECT_GT(l.position().z, 20.0f);
}
