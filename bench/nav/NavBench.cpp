// Navigation figures: 100 agents updated through NavCrowd (and through scene components) against
// dtCrowd::update on the same mesh, each for the same 2000 frames of the same walks
// (goal: at most 1.2x), and the build of a 100 m x 100 m level with 200 crates, voxelised and from
// the disk cache.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"

namespace {

constexpr int kAgents = 100;
// At 0.02 s a step, the 50 frames between arrival checks make one second of simulated time.
constexpr float kStep = 0.02f;
constexpr int kRetargetEvery = 50;  // frames between arrival checks

// The floor box has its centre at y -0.5 and half height 0.5, so its top lies at y 0. A crate's
// centre is as high as its half height, so it stands on the floor: h = 1 spans 0 to 2. Centres
// stay within 47 and a turned crate reaches at most 1.5 x 1.414 = 2.12 further, which keeps it
// inside the floor's edge at 50. The fixed seed repeats the same layout on each run.
platform::NavGeometry CrateLevel() {
    platform::NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {50, 0.5f, 50});
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(-47, 47);
    std::uniform_real_distribution<float> half(0.5f, 1.5f);
    std::uniform_real_distribution<float> yaw(0, 180);
    for (int i = 0; i < 200; ++i) {
        const float h = half(rng);
        g.AddBox({pos(rng), h, pos(rng)}, {half(rng), h, half(rng)}, yaw(rng));
    }
    return g;
}

// Generated on the first call and then kept, so the cost of making the boxes falls on that call
// alone and later callers share one geometry.
const platform::NavGeometry& Level() {
    static const platform::NavGeometry level = CrateLevel();
    return level;
}

// Built by the first caller that finds it not ready, then reused. OurCrowd and RawCrowd both walk
// on this one object, so a change made to it by one would reach the other.
platform::NavMesh& SharedMesh() {
    static platform::NavMesh mesh;
    if (!mesh.ready()) mesh.Build(Level());
    return mesh;
}

// Points on the mesh, the same sequence for every run.
class Targets {
public:
    // Keeps only a reference, so the mesh must outlive this object.
    explicit Targets(const platform::NavMesh& mesh) : mesh_(mesh) {}
    // Draws random points until one has the mesh within the search distance of 2, so points that
    // miss are thrown away. It needs a mesh that is already built and has walkable ground; on an
    // empty one the loop would not end.
    glm::vec3 Next() {
        std::uniform_real_distribution<float> pos(-48, 48);
        for (;;) {
            if (auto hit = mesh_.SamplePosition({pos(rng_), 0, pos(rng_)}, 2.0f)) return hit->position;
        }
    }

private:
    const platform::NavMesh& mesh_;
    // Each crowd owns a generator with the same seed and draws a start, then a destination, for
    // each agent in turn. Changing that order in one of them would give it different walks.
    std::mt19937 rng_{7};
};

// Our layer: planning on SetDestination, braking, facing, then the crowd.
struct OurCrowd {
    explicit OurCrowd(platform::NavMesh& mesh) : crowd(mesh), targets(mesh) {
        for (int i = 0; i < kAgents; ++i) {
            ids.push_back(crowd.AddAgent(targets.Next()));
            crowd.SetDestination(ids.back(), targets.Next());
        }
    }
    void Frame() {
        // The counter is raised before the test, so the first check falls on frame 50, not on
        // frame 0. Only agents with less than 1 m left get a new destination; the others keep
        // walking.
        if (++frame % kRetargetEvery == 0)
            for (platform::NavAgentId id : ids)
                if (crowd.remainingDistance(id) < 1.0f) crowd.SetDestination(id, targets.Next());
        crowd.Update(kStep);
    }
    platform::NavCrowd crowd;
    Targets targets;
    std::vector<platform::NavAgentId> ids;
    int frame = 0;
};

// The whole bridge: a world frame with 100 scene objects carrying NavMeshAgent components.
struct SceneCrowd {
    SceneCrowd() : nav(world.AddSystem<platform::NavSystem>()) {
        const platform::NavGeometry& g = Level();
        std::vector<glm::vec3> corners;
        // Unrolls the indexed geometry into a plain list with three corners per triangle. An index
        // counts vertices, not floats: index 4 reads floats 12, 13 and 14.
        for (int i : g.indices()) {
            const float* v = &g.vertices()[static_cast<size_t>(i) * 3];
            corners.push_back({v[0], v[1], v[2]});
        }
        nav.AddStaticGeometry(corners);
        // Must follow AddStaticGeometry and precede Targets: the navigation mesh is made from the
        // added triangles at this call, and Targets can only sample points on a finished mesh.
        world.NotifySceneLoaded();
        targets = std::make_unique<Targets>(nav.mesh());
        for (int i = 0; i < kAgents; ++i) {
            platform::GameObject& o = world.Create("agent");
            // The object is placed on the mesh before it gets its agent component, so the agent
            // starts from a walkable point.
            o.transform().SetPosition(targets->Next());
            agents.push_back(&o.AddComponent<platform::NavMeshAgent>());
            agents.back()->SetDestination(targets->Next());
        }
    }
    void Frame() {
        if (++frame % kRetargetEvery == 0)
            for (platform::NavMeshAgent* a : agents)
                if (a->remainingDistance() < 1.0f) a->SetDestination(targets->Next());
        world.Frame(kStep);
    }
    // Has to stay declared before nav, since members are initialised in declaration order and the
    // initialiser of nav calls AddSystem on this world.
    platform::World world;
    platform::NavSystem& nav;
    // Held by pointer because the mesh it samples does not exist until the constructor body has
    // run NotifySceneLoaded.
    std::unique_ptr<Targets> targets;
    std::vector<platform::NavMeshAgent*> agents;
    int frame = 0;
};

// dtCrowd as its own sample drives it: the same agents, the same targets, requests planned inside update.
struct RawCrowd {
    // The query object is borrowed from the mesh and not freed here, so the mesh must outlive this
    // struct.
    explicit RawCrowd(platform::NavMesh& mesh) : targets(mesh), query(mesh.detourQuery()) {
        crowd = dtAllocCrowd();
        // Room for 256 agents with a radius of up to 2 m, well above the 100 of 0.4 m added below.
        crowd->init(256, 2.0f, mesh.detourMesh());
        // Takes a copy of avoidance profile 0, changes four values and writes it back, so the
        // remaining ones keep Detour's defaults.
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &avoid);
        // Zeroed first, which leaves the avoidance profile and the query filter at index 0: the
        // profile set just above and the filter that Request uses.
        dtCrowdAgentParams p{};
        p.radius = 0.4f;
        p.height = 1.8f;
        p.maxAcceleration = 8;
        p.maxSpeed = 3.5f;
        // Both ranges scale with the radius: 0.4 x 12 = 4.8 m for neighbours and 0.4 x 30 = 12 m
        // for path optimisation.
        p.collisionQueryRange = p.radius * 12;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        for (int i = 0; i < kAgents; ++i) {
            const glm::vec3 start = targets.Next();
            indices.push_back(crowd->addAgent(&start.x, &p));
            Request(indices.back(), targets.Next());
        }
    }
    // Memory from dtAllocCrowd must go back through dtFreeCrowd. The struct owns it through a raw
    // pointer, so a copy would free it twice.
    ~RawCrowd() { dtFreeCrowd(crowd); }
    // Detour wants a polygon and a point on it, not just a position, so the nearest polygon is
    // looked up first in a box of half extents 2, 4 and 2. The call only records the request; the
    // path is planned during later updates.
    void Request(int index, glm::vec3 target) {
        const float ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&target.x, ext, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(index, ref, nearest);
    }
    void Frame() {
        if (++frame % kRetargetEvery == 0)
            for (int index : indices) {
                const dtCrowdAgent* ag = crowd->getAgent(index);
                const glm::vec3 p{ag->npos[0], ag->npos[1], ag->npos[2]};
                const glm::vec3 t{ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]};
                // Measures the straight line from the agent to its requested target, using the
                // same 1 m limit as the other two crowds.
                if (glm::distance(p, t) < 1.0f) Request(index, targets.Next());
            }
        crowd->update(kStep, nullptr);
    }
    dtCrowd* crowd = nullptr;
    Targets targets;
    dtNavMeshQuery* query;
    std::vector<int> indices;
    int frame = 0;
};

void BM_AgentsOurLayer(benchmark::State& state) {
    OurCrowd c(SharedMesh());
    for (auto _ : state) c.Frame();
    state.SetLabel("100 agents, one frame");
}
// The fixed count makes all three agent benchmarks run 2000 frames, with 40 arrival checks each.
// If the library chose the count, a faster side would run more frames and cover a different part
// of the walks.
BENCHMARK(BM_AgentsOurLayer)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_AgentsSceneComponents(benchmark::State& state) {
    SceneCrowd c;
    for (auto _ : state) c.Frame();
    state.SetLabel("100 NavMeshAgent objects, one world frame");
}
BENCHMARK(BM_AgentsSceneComponents)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_AgentsRawDetour(benchmark::State& state) {
    RawCrowd c(SharedMesh());
    for (auto _ : state) c.Frame();
    state.SetLabel("100 agents, one frame");
}
BENCHMARK(BM_AgentsRawDetour)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Each pass starts from an empty mesh and names no cache folder, so the full build is timed.
void BM_BuildCrateLevel(benchmark::State& state) {
    for (auto _ : state) {
        platform::NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Build(Level()).ok);
    }
    state.SetLabel("100 m x 100 m, 200 crates, voxelised");
}
BENCHMARK(BM_BuildCrateLevel)->Unit(benchmark::kMillisecond);

// The process id keeps two runs at the same time apart, while every call within one run gives the
// same path, which main relies on to remove the folder.
std::filesystem::path CacheDir() {
    return std::filesystem::temp_directory_path() / ("orvane_nav_bench_" + std::to_string(::getpid()));
}

void BM_BuildCrateLevelFromCache(benchmark::State& state) {
    {
        // This build outside the timed loop leaves the cache file that the timed builds read. The
        // mesh itself is dropped at the end of the block.
        platform::NavMesh warm;
        warm.Build(Level(), {}, CacheDir());
    }
    bool allFromCache = true;
    for (auto _ : state) {
        platform::NavMesh mesh;
        allFromCache = allFromCache && mesh.Build(Level(), {}, CacheDir()).fromCache;
    }
    state.SetLabel(allFromCache ? "100 m x 100 m, 200 crates, from cache" : "CACHE MISSED");
}
BENCHMARK(BM_BuildCrateLevelFromCache)->Unit(benchmark::kMillisecond);

// Interleaved blocks of frames so every side sees the same machine load.
void PrintSideBySide() {
    // Fresh crowds, so the walks start from the beginning and not where the benchmarks above left
    // them. The scene builds its own mesh from the same geometry; the other two use the shared
    // one.
    OurCrowd ours(SharedMesh());
    SceneCrowd scene;
    RawCrowd raw(SharedMesh());
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0;
    double sceneSeconds = 0;
    double rawSeconds = 0;
    // 20 blocks of 100 frames give each side 2000 frames, as many as in the benchmarks above.
    constexpr int kBlocks = 20;
    constexpr int kFrames = 100;
    for (int b = 0; b < kBlocks; ++b) {
        // The end of one block is also the start of the next, so four clock readings time three
        // blocks with no gap between them.
        auto t0 = Clock::now();
        for (int f = 0; f < kFrames; ++f) ours.Frame();
        auto t1 = Clock::now();
        for (int f = 0; f < kFrames; ++f) scene.Frame();
        auto t2 = Clock::now();
        for (int f = 0; f < kFrames; ++f) raw.Frame();
        auto t3 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        sceneSeconds += std::chrono::duration<double>(t2 - t1).count();
        rawSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    // Turns total seconds into microseconds a frame: 0.2 s over 2000 frames is 100 us.
    const double frames = kBlocks * kFrames;
    std::printf("\nside by side, %d agents, %d frames each:\n", kAgents, kBlocks * kFrames);
    std::printf("  NavCrowd::Update              %8.1f us/frame  %5.2fx (goal <= 1.20x)\n",
                oursSeconds / frames * 1e6, oursSeconds / rawSeconds);
    std::printf("  World::Frame, agent objects   %8.1f us/frame  %5.2fx\n", sceneSeconds / frames * 1e6,
                sceneSeconds / rawSeconds);
    std::printf("  dtCrowd::update               %8.1f us/frame\n", rawSeconds / frames * 1e6);
    const platform::NavMesh& mesh = SharedMesh();
    std::printf("  crate level: %d polygons\n", mesh.polygonCount());
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the program here, before any benchmark has run or made a cache
    // folder.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSideBySide();
    std::error_code ec;
    // The folder is missing if a filter left out the cache benchmark; that counts as nothing
    // removed, and the error code form reports other failures without throwing.
    std::filesystem::remove_all(CacheDir(), ec);
    return 0;
}
