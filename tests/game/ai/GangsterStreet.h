#pragma once
// The enemy tests' street: the world the commando plays in (game types, input bindings, physics,
// animation) on a flat ground floor, where templates are spawned as the missions spawn them and time
// runs in 60 Hz frames.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tests/support/CommandoWorld.h"

namespace testsupport {

struct GangsterStreet {
    static constexpr float kFrame = 1.0f / 60.0f;
    platform::World world;

    explicit GangsterStreet(float floorSize = 200) {
        platform::DataErrors errors;
        SetUpCommandoWorld(world, errors);
        platform::GameObject& floor = world.Create("floor");
        floor.layer = platform::Physics::NameToLayer("Ground");
        floor.transform().SetPosition(glm::vec3(0, -0.5f, 0));
        floor.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(floorSize, 1, floorSize));
    }
    // The template at `at`, built in one batch as a wave spawns it; its data errors fail the test.
    platform::GameObject* Spawn(const char* templateName, glm::vec3 at = glm::vec3(0)) {
        platform::DataErrors errors;
        world.BeginLoadBatch();
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world, templateName, nullptr, errors);
        if (o) o->transform().SetPosition(at);
        world.EndLoadBatch();
        for (auto& e : errors) ADD_FAILURE() << templateName << ": " << e.ToString();
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
};

}  // namespace testsupport
