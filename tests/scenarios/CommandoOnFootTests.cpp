// The commando on foot across the player test level, headless, through the game's own input path:
// scripted "Vertical" / "Jump" go through the bindings, InputControl, the Animator's root motion and
// the character capsule, and the camera rig follows. Positions and animation states are checked.
#include <gtest/gtest.h>

#include <memory>

#include "game/GameTypes.h"
#include "game/player/AnimStates.h"
#include "game/player/CameraRig.h"
#include "game/player/InputControl.h"
#include "platform/anim/AnimSystem.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RegisterRenderTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Level {
    platform::World world;
    platform::GameObject* player = nullptr;
    platform::GameObject* rig = nullptr;
    platform::Animator* anim = nullptr;

    Level() {
        auto& r = platform::TypeRegistry::Get();
        platform::RegisterRenderTypes(r);
        platform::RegisterAnimTypes(r);
        platform::PhysicsSystem::RegisterTypes(r);
        RegisterGameTypes(r);
        world.MakeCurrent();
        platform::InputBindings bindings;
        platform::DataErrors errors;
        EXPECT_TRUE(platform::InputBindings::Load((platform::DataPaths::Root() / "input.json").string(),
                                                  bindings, errors));
        world.AddSystem<platform::InputSystem>(std::move(bindings));
        auto& physics = platform::PhysicsSystem::Of(world);
        const auto& names = physics.physics().layers().names();
        platform::SceneLoader::SetLayerNames(std::vector<std::string>(names.begin(), names.end()));
        world.AddSystem<platform::AnimSystem>();
        platform::SceneDocument doc;
        EXPECT_TRUE(platform::SceneLoader::ParseScene("PlayerTest", doc, errors));
        platform::SceneLoader::Instantiate(world, doc, errors);
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        world.NotifySceneLoaded();
        player = world.FindWithTag("Player");
        if (auto* cr = world.FindObjectOfType<CameraRig>())
            rig = &cr->gameObject();
        if (player)
            anim = player->GetComponent<platform::Animator>();
    }
    void Play(std::shared_ptr<platform::ScriptedInput> s) {
        world.GetSystem<platform::InputSystem>()->input().SetScript(std::move(s));
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world.Frame(kFrame);
    }
    glm::vec3 position() const { return player->transform().position(); }
    bool InState(const char* name) const {
        return anim->GetCurrentStateInfo(0).IsName(name) || anim->GetNextStateInfo(0).IsName(name);
    }
};

}  // namespace

TEST(CommandoOnFoot, WalksTenMetresThenSprintsThenRollsAcrossTheLevel) {
    Level l;
    ASSERT_NE(l.player, nullptr);
    ASSERT_NE(l.rig, nullptr);
    const glm::vec3 start = l.position();

    // A walk: the stick just short of the sprint threshold, so the blend is almost all walk clip.
    auto walk = std::make_shared<platform::ScriptedInput>();
    walk->Axis(0, "Vertical", 0.94f);
    l.Play(walk);
    l.Seconds(1);
    EXPECT_TRUE(l.InState("Locomotion"));
    const glm::vec3 afterOne = l.position();
    l.Seconds(8.5f);
    const float walkSpeed = glm::length(l.position() - afterOne) / 8.5f;
    EXPECT_GT(walkSpeed, 0.7f * platform::HumanoidClips::kWalkSpeed) << "near the walk clip's speed";
    EXPECT_LE(walkSpeed, platform::HumanoidClips::kWalkSpeed + 0.05f);
    EXPECT_GT(glm::length(l.position() - start), 10.0f) << "ten metres walked";
    EXPECT_NEAR(l.position().x, start.x, 0.4f) << "straight ahead, the way the view looks";
    EXPECT_NEAR(l.position().y, 0.0f, 0.05f) << "on the floor";
    EXPECT_FALSE(l.player->GetComponent<AnimStates>()->Sprint);

    // Stop, turn the view left (the body turns with the next move), then sprint along -X.
    auto stop = std::make_shared<platform::ScriptedInput>();
    stop->Axis(0, "Vertical", 0);
    l.Play(stop);
    l.Seconds(1);
    l.rig->GetComponent<CameraRig>()->SetLook(270, 0);
    auto sprint = std::make_shared<platform::ScriptedInput>();
    sprint->Axis(0, "Vertical", 1);
    l.Play(sprint);
    l.Seconds(1);
    EXPECT_TRUE(l.InState("Sprint"));
    const glm::vec3 sprintFrom = l.position();
    l.Seconds(1);
    const glm::vec3 sprintTo = l.position();
    EXPECT_NEAR(glm::length(sprintTo - sprintFrom), platform::HumanoidClips::kSprintSpeed, 0.6f);
    EXPECT_LT(sprintTo.x, sprintFrom.x - 5.0f) << "sprinting towards -X";
    const float stamina = l.player->GetComponent<InputControl>()->stamina.current;
    EXPECT_LT(stamina, 100.0f - 1.5f) << "sprinting drains stamina";

    // The rig has followed the body after it moved.
    EXPECT_LT(glm::length(l.rig->transform().position() - l.position()), 1.5f);

    // Roll: the roll clip carries the body on.
    auto roll = std::make_shared<platform::ScriptedInput>();
    roll->Axis(0, "Vertical", 0).Tap(0, "Jump");
    l.Play(roll);
    l.Seconds(0.2f);
    EXPECT_TRUE(l.InState("Roll"));
    const glm::vec3 rollFrom = l.position();
    l.Seconds(0.6f);
    EXPECT_GT(glm::length(l.position() - rollFrom), 1.0f) << "the roll moves the body";
    l.Seconds(1.5f);
    EXPECT_TRUE(l.InState("Locomotion"));
}

TEST(CommandoOnFoot, CoverPiecesStopTheBody) {
    Level l;
    ASSERT_NE(l.player, nullptr);
    // The low cover wall across the lane ahead (z 22) holds a sprinting commando.
    auto s = std::make_shared<platform::ScriptedInput>();
    s->Axis(0, "Vertical", 1);
    l.Play(s);
    l.Seconds(8);
    EXPECT_LT(l.position().z, 22.0f - 0.25f - 0.25f);
    EXPECT_GT(l.position().z, 20.0f);
}
