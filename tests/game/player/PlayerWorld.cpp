/*
 * Builds the small level the player tests run in and steps it through time. The constructor sets
 * up the world and floor, places the templates in one load batch, then looks up the components
 * that tests reach through the public pointers. A test then adds boxes, hands over a script and
 * advances frames; nothing moves between those calls.
 */
#include "PlayerWorld.h"

#include <gtest/gtest.h>

#include "game/player/AnimStates.h"
#include "game/player/CamReposition.h"
#include "game/player/CameraRig.h"
#include "game/player/CoverSystemControl.h"
#include "game/player/Health.h"
#include "game/player/InputControl.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tests/support/CommandoWorld.h"

PlayerWorld::PlayerWorld(bool withRig, glm::vec3 start) {
    platform::DataErrors errors;
    EXPECT_TRUE(testsupport::SetUpCommandoWorld(world, errors));
    // Centred half a metre down and one metre thick, so the floor's top is at y = 0.
    Box(glm::vec3(0, -0.5f, 0), glm::vec3(200, 1, 200), "Ground");

    world.BeginLoadBatch();
    player = platform::SceneLoader::InstantiateTemplate(world, "Player", nullptr, errors);
    if (withRig) rig = platform::SceneLoader::InstantiateTemplate(world, "CameraRig", nullptr, errors);
    // Positions are set before the batch ends, so the objects are already in place when it closes.
    if (player) player->transform().SetPosition(start);
    if (rig) rig->transform().SetPosition(start);
    world.EndLoadBatch();
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    // The load errors are already reported; the component pointers stay null.
    if (!player) return;
    input = player->GetComponent<InputControl>();
    states = player->GetComponent<AnimStates>();
    health = player->GetComponent<Health>();
    cover = player->GetComponent<CoverSystemControl>();
    anim = player->GetComponent<platform::Animator>();
    if (rig) {
        cameraRig = rig->GetComponent<CameraRig>();
        reposition = rig->GetComponent<CamReposition>();
        // Tests start in play, not in the mission's opening flight.
        reposition->flyIn = false;
    }
}

// The current virtual input is set through a static call, so it is cleared here rather than left
// for the next test.
PlayerWorld::~PlayerWorld() { platform::VirtualInput::SetCurrent(nullptr); }

void PlayerWorld::Play(std::shared_ptr<platform::ScriptedInput> script) {
    world.GetSystem<platform::InputSystem>()->input().SetScript(std::move(script));
}

void PlayerWorld::Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
}

platform::GameObject& PlayerWorld::Box(const glm::vec3& centre, const glm::vec3& size,
                                       const std::string& layer) {
    platform::GameObject& o = world.Create("box");
    // A negative index from the lookup becomes layer 0.
    o.layer = std::max(0, platform::Physics::NameToLayer(layer));
    o.transform().SetPosition(centre);
    o.AddComponent<platform::BoxCollider>().SetSize(size);
    return o;
}

platform::GameObject& PlayerWorld::CoverWall(float distance, float height, float width) {
    constexpr float kDepth = 0.6f;
    // For distance 2 the centre is at z = 2.3 and the near face at 2.
    return Box(glm::vec3(0, height * 0.5f, distance + kDepth * 0.5f), glm::vec3(width, height, kDepth),
               "Cover");
}

bool PlayerWorld::TakeCover() {
    for (int i = 0; i < 60 && !cover->Cover; ++i) Frames(1);
    return cover->Cover;
}
