#pragma once
// A flat yard with a navigation mesh, a HUD and the mission's end requests counted: enough of a
// gameplay scene for the rescue and escape objectives, which only talk to the HUD, the session and
// their agents. Objects are made in code as the scene loader would make them.
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "game/core/GameSession.h"
#include "game/services/AdsManager.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "tests/support/GameplayStart.h"

namespace rescue_test {

inline float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

struct RescueWorld {
    platform::World world;
    platform::NavSystem& nav;
    Orvane::GamePlayUI* hud = nullptr;
    platform::GameObject* player = nullptr;
    int won = 0;
    int lost = 0;

    explicit RescueWorld(bool withHud = true) : nav(world.AddSystem<platform::NavSystem>()) {
        world.MakeCurrent();
        AdsManager::ClearRecords();
        nav.AddStaticBox({0, -0.5f, 0}, {60, 0.5f, 60});
        Orvane::GameSession& session = Orvane::GameSession::Current();
        session.missionCompleted.Add(nullptr, "won", [this] { ++won; });
        session.missionFailed.Add(nullptr, "lost", [this] { ++lost; });
        player = &world.Create("player");
        player->transform().SetPosition({0, 0, -10});
        session.mainPlayer = player;
        if (withHud) hud = &world.Create("hud").AddComponent<Orvane::GamePlayUI>();
        world.NotifySceneLoaded();
        world.Frame(0.02f);
    }

    platform::Transform& Point(const std::string& name, glm::vec3 at, float yawDegrees = 0) {
        platform::GameObject& o = world.Create(name);
        o.transform().SetPositionAndRotation(at,
                                             glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        return o.transform();
    }
    // A character standing at `at` with a navigation agent, inactive until the test wakes it.
    platform::GameObject& Walker(const std::string& name, glm::vec3 at, bool active = true) {
        platform::GameObject& o = world.Create(name);
        o.SetActive(false);
        o.transform().SetPosition(at);
        platform::NavMeshAgent& agent = o.AddComponent<platform::NavMeshAgent>();
        agent.radius = 0.3f;
        agent.acceleration = 50;  // speeds are read off a leg; the start-up should not blur them
        if (active) o.SetActive(true);
        return o;
    }
    void Run(double seconds, float step = 0.02f) { testsupport::RunGameTime(world, seconds, step); }
};

}  // namespace rescue_test
