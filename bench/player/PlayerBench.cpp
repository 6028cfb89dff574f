// Per-frame cost of the commando with 50 animated idle characters around it: the whole frame, and
// the player's input step (InputControl + AnimStates), the animation of all 51 bodies, and the camera
// rig (follow, look, wall probe, placement), each measured on its own.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/player/AnimStates.h"
#include "game/player/CamReposition.h"
#include "game/player/CameraRig.h"
#include "game/player/HumanoidBody.h"
#include "game/player/InputControl.h"
#include "platform/anim/AnimSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tests/support/CommandoWorld.h"

namespace {

// Times a whole frame of a commando scene and, separately, the player, animation and camera steps
// within it. Each benchmark function builds its own Crowd, whose constructor creates the floor,
// the player, the camera rig and fifty idle characters, scripts the input and runs some frames
// before any timing. The narrower benchmarks then call component or system methods directly,
// without World::Frame, so the rest of the frame does not run between their iterations.
constexpr float kFrame = 1.0f / 60.0f;

struct Crowd {
    platform::World world;
    InputControl* input = nullptr;
    AnimStates* states = nullptr;
    CameraRig* rig = nullptr;
    CamReposition* reposition = nullptr;

    Crowd() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        platform::GameObject& floor = world.Create("floor");
        floor.layer = platform::Physics::NameToLayer("Ground");
        // Puts the top of the one-unit-thick floor at y = 0, the height at which the idle
        // characters are placed.
        floor.transform().SetPosition(glm::vec3(0, -0.5f, 0));
        floor.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(200, 1, 200));

        world.BeginLoadBatch();
        platform::GameObject* player =
            platform::SceneLoader::InstantiateTemplate(world, "Player", nullptr, errors);
        platform::GameObject* rigObject =
            platform::SceneLoader::InstantiateTemplate(world, "CameraRig", nullptr, errors);
        for (int i = 0; i < 50; ++i) {
            platform::GameObject& idle = world.Create("idle");
            // Five rows of ten, 3 apart: character 23 stands at x = 3 * 3 - 15 = -6 and z = 6 + 2
            // * 3 = 12.
            idle.transform().SetPosition(glm::vec3((i % 10) * 3.0f - 15.0f, 0, 6.0f + (i / 10) * 3.0f));
            idle.AddComponent<platform::Animator>("Player");
            idle.AddComponent<HumanoidBody>();
        }
        world.EndLoadBatch();
        // These pointers do not own their components; they are used only while the Crowd and its
        // world are alive.
        input = player->GetComponent<InputControl>();
        states = player->GetComponent<AnimStates>();
        rig = rigObject->GetComponent<CameraRig>();
        reposition = rigObject->GetComponent<CamReposition>();
        // Cleared before the warm-up below, so none of those frames runs with it on.
        reposition->flyIn = false;
        // The player walks and looks around while the others idle.
        auto s = std::make_shared<platform::ScriptedInput>();
        s->Axis(0, "Vertical", 0.6f).Axis(0, "Mouse X", 0.2f);
        world.GetSystem<platform::InputSystem>()->input().SetScript(s);
        // Half a second of game time, so that start-up work and the first moments of motion are
        // over before a benchmark starts its clock.
        for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    }
};

void BM_FrameWithFiftyIdleCharacters(benchmark::State& state) {
    Crowd c;
    for (auto _ : state) c.world.Frame(kFrame);
    // A fixed label, the fifty idle characters plus the player; it must be changed by hand if the
    // loop in Crowd is.
    state.counters["characters"] = 51;
}
BENCHMARK(BM_FrameWithFiftyIdleCharacters)->Unit(benchmark::kMicrosecond);

void BM_PlayerInputStep(benchmark::State& state) {
    Crowd c;
    for (auto _ : state) {
        c.input->Update();
        c.states->Update();
    }
}
BENCHMARK(BM_PlayerInputStep)->Unit(benchmark::kMicrosecond);

void BM_AnimationOfFiftyOneBodies(benchmark::State& state) {
    Crowd c;
    auto* anim = c.world.GetSystem<platform::AnimSystem>();
    // The same time step is passed on each call, so the animation is asked to advance rather than
    // to repeat one instant.
    for (auto _ : state) anim->OnAnimate(kFrame);
}
BENCHMARK(BM_AnimationOfFiftyOneBodies)->Unit(benchmark::kMicrosecond);

void BM_CameraRig(benchmark::State& state) {
    Crowd c;
    for (auto _ : state) {
        // The player's components are not updated here, so the rig follows a target that those
        // components no longer move.
        c.rig->Update();
        c.rig->LateUpdate();
        c.reposition->LateUpdate();
    }
}
BENCHMARK(BM_CameraRig)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
