/*
 * Runs nav agents and obstacles as components on game objects and checks that they keep in step
 * with the world around them: transforms, enabling, time scale, scene load and unload, late
 * geometry, the mesh cache and scene data. Most tests build a WallScene, call NotifySceneLoaded to
 * get a mesh, and only then set destinations, because a destination given earlier is refused.
 * World frames then carry changes between transforms, agents and the mesh, so many checks come one
 * frame after the change they look at.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/RegisterNavTypes.h"

using platform::GameObject;
using platform::NavMeshAgent;
using platform::NavMeshObstacle;
using platform::NavSystem;
using platform::World;

namespace {

constexpr float kFrame = 0.02f;

// Distance on the ground plane, so that a small height difference between mesh and floor does not
// count.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// A world with a nav system whose scene holds the floor and wall of the wall level, as the level kit
// would register them.
struct WallScene {
    // Boxes are given as centre and half extents. The floor spans -10 to 10 with its top at y 0,
    // and the wall spans x -6 to 6, which leaves a gap 4 m wide at each end.
    explicit WallScene(std::filesystem::path cacheDir = {}) : nav(world.AddSystem<NavSystem>(cacheDir)) {
        nav.AddStaticBox({0, -0.5f, 0}, {10, 0.5f, 10});
        nav.AddStaticBox({0, 1.5f, 0}, {6, 1.5f, 0.25f});
    }
    // The position is set before the component is added, so the agent starts where the object
    // stands and not at the origin.
    NavMeshAgent& Walker(glm::vec3 at, const char* name = "walker") {
        GameObject& o = world.Create(name);
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
    // Counts its own unscaled seconds, so it also ends when the world's time scale is 0.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.Frame(kFrame);
    }
    // Must stay declared before nav, whose initialiser calls AddSystem on it; members are
    // initialised in declaration order.
    World world;
    NavSystem& nav;
};

}  // namespace

TEST(NavMeshAgent, MovesItsObjectRoundTheWallAndFacesTheWayItWalks) {
    WallScene s;
    NavMeshAgent& agent = s.Walker({0, 0, -5});
    EXPECT_FALSE(agent.isOnNavMesh());  // no mesh until the scene has loaded
    EXPECT_FALSE(agent.SetDestination({0, 0, 5}));
    // Loading builds the mesh and also places the agent that was created before there was one.
    s.world.NotifySceneLoaded();
    ASSERT_TRUE(s.nav.ready());
    ASSERT_TRUE(agent.isOnNavMesh());
    agent.stoppingDistance = 1.0f;
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    // The straight line is 10 m but runs through the wall. Round an end it is at least 2 x 7.65 +
    // 0.5, about 15.8 m, so more than 15 shows that the path takes the detour.
    EXPECT_GT(agent.remainingDistance(), 15.0f);
    s.Run(0.5f);
    platform::Transform& t = agent.transform();
    EXPECT_GT(Flat(t.position(), {0, 0, -5}), 1.0f);
    // Exact equality holds because the object is put at the agent's own position, not eased
    // towards it.
    EXPECT_EQ(t.position(), agent.nextPosition());
    // Facing follows the walk direction on the ground plane.
    const glm::vec3 v = agent.velocity();
    const glm::vec3 facing = t.forward();
    // A dot product above 0.9 allows about 25 degrees between facing and walking, since the turn
    // may lag behind a bend.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(facing.x, facing.z)), glm::normalize(glm::vec2(v.x, v.z))),
              0.9f);
    s.Run(10.0f);
    // Arriving does not clear the path; code that waits for arrival has to compare
    // remainingDistance with stoppingDistance.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LT(agent.remainingDistance(), 1.05f);
    EXPECT_NEAR(Flat(t.position(), {0, 0, 5}), 1.0f, 0.2f);
    EXPECT_FALSE(agent.DebugPathLines().empty());
    EXPECT_FALSE(s.nav.DebugMeshLines().empty());
}

TEST(NavMeshAgent, ObjectMovedByCodeOrReenabledElsewhereWarpsTheAgent) {
    WallScene s;
    s.world.NotifySceneLoaded();
    NavMeshAgent& agent = s.Walker({0, 0, -5});
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    s.Run(0.5f);
    agent.transform().SetPosition({-4, 0, 4});
    // The agent notices the moved transform during a frame, not inside SetPosition. The 0.2 m
    // below leaves room for the walking done in that same frame.
    s.world.Frame(kFrame);
    EXPECT_LT(Flat(agent.nextPosition(), {-4, 0, 4}), 0.2f);
    // The destination survives the warp: from (-4, 4) to (0, 5) is the root of 16 + 1, about 4.12
    // m.
    EXPECT_LT(agent.remainingDistance(), std::sqrt(17.0f) + 0.1f);

    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.transform().SetPosition({8, 0, -8});
    // Enabling reads the transform at once, so the agent is on the mesh at the new spot without a
    // frame in between.
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(Flat(agent.nextPosition(), {8, 0, -8}), 1e-3f);
    EXPECT_FALSE(agent.hasPath());  // a disabled agent drops its path

    // Turning the object by code is not a move: the agent keeps its speed.
    ASSERT_TRUE(agent.SetDestination({8, 0, 8}));
    s.Run(1.0f);
    // A warp would reset the velocity to zero, so keeping 90% of this speed shows that the
    // rotation was not taken for one.
    const float speed = glm::length(agent.velocity());
    agent.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    s.world.Frame(kFrame);
    EXPECT_GT(glm::length(agent.velocity()), speed * 0.9f);
}

TEST(NavMeshAgent, SettingsAndStopTakeEffectOnTheNextFrame) {
    WallScene s;
    s.world.NotifySceneLoaded();
    NavMeshAgent& agent = s.Walker({-8, 0, -8});
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    // A plain field written after the path was set; the frames that follow pick it up without a
    // new SetDestination. The route is 16 m and the whole test covers only about 5 m of it, so
    // slowing down for arrival does not blur the speeds.
    agent.speed = 1.0f;
    s.Run(2.0f);
    EXPECT_NEAR(glm::length(agent.velocity()), 1.0f, 0.05f);
    agent.Stop();
    s.Run(1.0f);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    agent.Resume();
    agent.speed = 3.0f;
    s.Run(1.0f);
    EXPECT_NEAR(glm::length(agent.velocity()), 3.0f, 0.1f);
}

TEST(NavMeshAgent, NoMoveAtTimeScaleZeroAndNoObjectMoveWithoutUpdatePosition) {
    WallScene s;
    s.world.NotifySceneLoaded();
    NavMeshAgent& agent = s.Walker({-8, 0, -8});
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    s.world.time().timeScale = 0;
    s.Run(1.0f);
    EXPECT_LT(Flat(agent.transform().position(), {-8, 0, -8}), 1e-4f);
    s.world.time().timeScale = 1;
    // The agent goes on walking in the simulation while the transform stays put, so nextPosition
    // and the object's position drift apart from here on.
    agent.updatePosition = false;
    s.Run(1.0f);
    EXPECT_LT(Flat(agent.transform().position(), {-8, 0, -8}), 1e-4f);
    EXPECT_GT(Flat(agent.nextPosition(), {-8, 0, -8}), 2.0f);
}

TEST(NavMeshObstacle, CarvesWhileEnabledAndRecarvesWhenMoved) {
    WallScene s;
    s.world.NotifySceneLoaded();
    GameObject& crate = s.world.Create("crate");
    crate.transform().SetPosition({8, 1, 0});
    NavMeshObstacle& box = crate.AddComponent<NavMeshObstacle>();
    // As a full width, 5 m around x 8 covers 5.5 to 10.5, which closes the whole gap between the
    // wall's end at 6 and the floor's edge at 10.
    box.size = {5, 2, 1};
    s.world.Frame(kFrame);  // the size changed after enabling: the hole is re-cut to it
    const glm::vec3 a{3, 0, -5};
    const glm::vec3 b{3, 0, 5};
    // Both ends lie at x 3, so the right gap is the short way. A corner beyond x -6 appears only
    // when that gap is shut and the path has to go round the other end.
    auto wentLeft = [&]() {
        for (glm::vec3 c : s.nav.CalculatePath(a, b).corners)
            if (c.x < -6) return true;
        return false;
    };
    EXPECT_TRUE(box.carving());
    EXPECT_TRUE(wentLeft());
    crate.transform().SetPosition({8, 1, 6});  // out of the gap
    s.world.Frame(kFrame);
    EXPECT_FALSE(wentLeft());
    crate.transform().SetPosition({8, 1, 0});
    s.world.Frame(kFrame);
    EXPECT_TRUE(wentLeft());
    box.SetEnabled(false);
    s.world.Frame(kFrame);
    EXPECT_FALSE(box.carving());
    EXPECT_FALSE(wentLeft());
}

TEST(NavMeshAgent, ParkedVehicleLiftsItsObstacleAndDrivesFromWhereItStands) {
    WallScene s;
    s.world.NotifySceneLoaded();
    GameObject& van = s.world.Create("van");
    van.transform().SetPosition({-5, 0, -5});
    NavMeshObstacle& parked = van.AddComponent<NavMeshObstacle>();
    parked.size = {2, 2, 4};
    parked.center = {0, 1, 0};
    NavMeshAgent& drive = van.AddComponent<NavMeshAgent>();
    drive.SetEnabled(false);
    s.Run(0.1f);
    EXPECT_TRUE(parked.carving());
    // The hole reaches at least 1 m from the van's centre on each side, so a 0.3 m search finds no
    // mesh.
    EXPECT_FALSE(s.nav.SamplePosition({-5, 0, -5}, 0.3f).has_value());
    // Called: obstacle off, agent on, in the same frame.
    parked.SetEnabled(false);
    // No frame runs between the two calls, so the hole must already be filled when the agent looks
    // for the mesh. Otherwise it would land at the hole's edge, 1 m or more away, and fail the
    // 1e-3 check.
    drive.SetEnabled(true);
    ASSERT_TRUE(drive.isOnNavMesh());
    EXPECT_LT(Flat(drive.nextPosition(), {-5, 0, -5}), 1e-3f);
    ASSERT_TRUE(drive.SetDestination({-5, 0, 5}));
    s.Run(0.1f);
    EXPECT_LT(Flat(van.transform().position(), {-5, 0, -5}), 0.5f);
}

TEST(NavSystem, GeometryArrivingAfterTheLoadRebuildsAndWalkersCarryOn) {
    WallScene s;
    s.world.NotifySceneLoaded();
    NavMeshAgent& agent = s.Walker({-8, 0, -8});
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    s.Run(0.5f);
    // A crate dropped across the walk by a later spawn.
    ASSERT_TRUE(s.nav.AddStaticBox({0, 0.75f, -8}, {0.5f, 0.75f, 1.5f}));
    // The rebuild happens in the next frame, not inside AddStaticBox. The crate covers z -9.5 to
    // -6.5 around x 0, right across the line z -8.
    s.world.Frame(kFrame);
    EXPECT_TRUE(s.nav.lastBuild().ok);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 0);
    for (int i = 0; i < 400; ++i) {
        s.world.Frame(kFrame);
        const glm::vec3 p = agent.transform().position();
        // Uses the crate's own half extents around its centre at z -8. Checking each frame catches
        // a walk through that the end position alone would not show.
        ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z + 8) < 1.5f) << "walked through the crate";
    }
    EXPECT_LT(Flat(agent.transform().position(), {8, 0, -8}), 0.2f);
}

TEST(NavSystem, SecondLoadOfTheSameLevelReadsTheCacheAndUnloadDropsTheMesh) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvane_nav_bridge_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // Scoped so that the first world is gone before the second starts, which leaves the files
        // in dir as the only link between them.
        WallScene first(dir);
        first.world.NotifySceneLoaded();
        EXPECT_TRUE(first.nav.lastBuild().ok);
        EXPECT_FALSE(first.nav.lastBuild().fromCache);
    }
    WallScene second(dir);
    second.world.NotifySceneLoaded();
    EXPECT_TRUE(second.nav.lastBuild().fromCache);
    NavMeshAgent& agent = second.Walker({0, 0, -5});
    EXPECT_TRUE(agent.isOnNavMesh());
    second.world.UnloadScene();
    EXPECT_FALSE(second.nav.ready());
    EXPECT_FALSE(second.nav.SamplePosition({0, 0, -5}, 1).has_value());
    std::filesystem::remove_all(dir);
}

TEST(NavSystem, GeometryOfUnknownAreaIsRefusedAndTypesAreRegisteredByName) {
    World world;
    NavSystem& nav = world.AddSystem<NavSystem>();
    EXPECT_FALSE(nav.AddStaticBox({0, 0, 0}, {1, 1, 1}, 0, "Lava"));
    // A refused box leaves nothing behind in the geometry list, so it cannot turn up in a later
    // build.
    EXPECT_TRUE(nav.staticGeometry().empty());
    EXPECT_TRUE(nav.AddStaticBox({0, 0, 0}, {1, 1, 1}, 0, "Cover"));
    platform::TypeRegistry registry;
    platform::RegisterNavTypes(registry);
    ASSERT_NE(registry.Find("NavMeshAgent"), nullptr);
    ASSERT_NE(registry.Find("NavMeshObstacle"), nullptr);
    // The name alone proves little; the cast shows that the factory behind it makes the right
    // type.
    EXPECT_NE(dynamic_cast<NavMeshAgent*>(registry.Make("NavMeshAgent").get()), nullptr);
}

TEST(NavMeshAgent, LoadsItsSettingsFromSceneDataAndRefusesBadOnes) {
    // The loader calls below are given no registry, so the types go into the shared one.
    platform::RegisterNavTypes(platform::TypeRegistry::Get());
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orvane_nav_scene_" + std::to_string(::getpid()) + ".json");
    // Wraps the component list in a scene with one object. The temporary stream closes at the end
    // of its statement, so the file is complete before it is parsed. A refused file gives an empty
    // list, with the reasons in errors.
    auto load = [&](World& world, const std::string& components, platform::DataErrors& errors) {
        std::ofstream(file) << R"({"objects": [{"id": "enemy", "position": [0, 0, -5], "components": )"
                            << components << "}]}";
        platform::SceneDocument doc;
        if (!platform::SceneLoader::ParseFile(file, doc, errors)) return std::vector<GameObject*>{};
        return platform::SceneLoader::Instantiate(world, doc, errors);
    };
    {
        WallScene s;
        platform::DataErrors errors;
        auto roots = load(s.world,
                          R"([{"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 1.5, "areaMask": 1},
                              {"type": "NavMeshObstacle", "size": [1, 2, 1], "carve": false}])",
                          errors);
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        ASSERT_EQ(roots.size(), 1u);
        s.world.NotifySceneLoaded();
        NavMeshAgent* agent = roots[0]->GetComponent<NavMeshAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->speed, 2.0f);
        EXPECT_EQ(agent->stoppingDistance, 1.5f);
        EXPECT_EQ(agent->areaMask, 1);
        EXPECT_TRUE(agent->isOnNavMesh());
        // The obstacle is there, but its carve setting is false, so it cuts no hole.
        EXPECT_FALSE(roots[0]->GetComponent<NavMeshObstacle>()->carving());
    }
    struct Case {
        const char* components;
        const char* pointer;
    };
    for (const Case& c :
         {Case{R"([{"type": "NavMeshAgent", "speed": -1}])", "/objects/0/components/0/speed"},
          Case{R"([{"type": "NavMeshAgent", "acceleration": 0}])", "/objects/0/components/0/acceleration"},
          Case{R"([{"type": "NavMeshObstacle", "moveThreshold": -0.5}])",
               "/objects/0/components/0/moveThreshold"}}) {
        SCOPED_TRACE(c.components);
        World world;
        platform::DataErrors errors;
        // One bad value refuses the whole scene, not just its component or object.
        EXPECT_TRUE(load(world, c.components, errors).empty());
        ASSERT_FALSE(errors.empty());
        // The pointer names the exact field: object 0, component 0, then the key.
        EXPECT_EQ(errors[0].pointer, c.pointer);
    }
    std::filesystem::remove(file);
}
