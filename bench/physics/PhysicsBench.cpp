// Figures for the physics layer: ray casts through our filtered queries against Bullet's own
// rayTest on the same 500-box world (our target: at most 1.2x), the same through the scene facade,
// and one fixed step of 200 dynamic bodies.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;

// Builds a fixed pseudo-random level and times ray casts, simulation steps and character moves in
// it. LevelBoxes and Rays seed their own generators on each call, so every benchmark gets the same
// boxes and rays. The two PhysicsWorld ray benchmarks and PrintRatio share one RayWorld, whose
// Ours and Raw send the same rays down the two paths, while the other benchmarks build worlds of
// their own. main runs the registered benchmarks first, then PrintRatio, which times the two paths
// in turn and compares their medians.
constexpr int kBoxes = 500;
constexpr int kRays = 1000;
constexpr float kRayLength = 100;

struct Box {
    glm::vec3 centre, size;
    int layer;
};
struct Ray {
    glm::vec3 from, dir;
};

std::vector<Box> LevelBoxes() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-50, 50), size(0.5f, 4), height(0, 6);
    std::vector<Box> out;
    // Every tenth box, from index 0 to 490, goes on layer 9, which makes 50 of the 500; the rest
    // stay on layer 0. The braces fix the order of the random draws: x, height, z, then the three
    // sizes.
    for (int i = 0; i < kBoxes; ++i)
        out.push_back(
            {{pos(rng), height(rng), pos(rng)}, {size(rng), size(rng), size(rng)}, i % 10 == 0 ? 9 : 0});
    return out;
}

std::vector<Ray> Rays() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-50, 50), h(0.5f, 3), d(-1, 1);
    std::vector<Ray> out;
    for (int i = 0; i < kRays; ++i) {
        // The smaller y range favours shallow rays, which cross more of the level. Normalising
        // matters because both paths multiply or pair the direction with kRayLength as a distance.
        glm::vec3 dir(d(rng), d(rng) * 0.2f, d(rng));
        out.push_back({{pos(rng), h(rng), pos(rng)}, glm::normalize(dir)});
    }
    return out;
}

struct RayWorld {
    PhysicsWorld world;
    std::vector<Ray> rays = Rays();
    RayWorld() {
        for (const Box& b : LevelBoxes()) {
            ColliderDef d;
            d.shape.size = b.size;
            d.position = b.centre;
            d.layer = b.layer;
            world.CreateCollider(d);
        }
        world.Step(0.02f);  // settle the broad phase as a running level would have
    }
    // Returns the number of rays that hit, which gives the optimiser a result to keep and lets the
    // two paths be compared. Only Raycast's return value is used, so one QueryHit serves all the
    // rays.
    int Ours() const {
        int hits = 0;
        QueryHit hit;
        for (const Ray& r : rays) hits += world.Raycast(r.from, r.dir, kRayLength, hit) ? 1 : 0;
        return hits;
    }
    // Bullet takes a segment, not a direction and a length, so the end point and the vector
    // conversions are worked out per ray and count towards this path's time.
    int Raw() {
        int hits = 0;
        btDiscreteDynamicsWorld& bw = world.bullet();
        for (const Ray& r : rays) {
            const btVector3 from(r.from.x, r.from.y, r.from.z);
            const glm::vec3 e = r.from + r.dir * kRayLength;
            const btVector3 to(e.x, e.y, e.z);
            // The callback remembers the closest hit fraction so far, so each ray needs a new one;
            // a reused one would reject hits farther away than an earlier ray's.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            bw.rayTest(from, to, cb);
            hits += cb.hasHit() ? 1 : 0;
        }
        return hits;
    }
};

RayWorld& Shared() {
    // Built on the first call, which each benchmark makes before its timed loop. Ours and Raw do
    // not step the world, so later users find it as it was built.
    static RayWorld w;
    return w;
}

void BM_Raycast1000_Ours(benchmark::State& state) {
    RayWorld& w = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(w.Ours());
    // One more pass after the loop, outside the measured time.
    state.counters["hits"] = w.Ours();
}
BENCHMARK(BM_Raycast1000_Ours)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000_BulletRayTest(benchmark::State& state) {
    RayWorld& w = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(w.Raw());
    state.counters["hits"] = w.Raw();
}
BENCHMARK(BM_Raycast1000_BulletRayTest)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000_SceneFacade(benchmark::State& state) {
    World world;
    PhysicsSystem::AddTo(world);
    for (const Box& b : LevelBoxes()) {
        GameObject& g = world.Create("box");
        g.transform().SetPosition(b.centre);
        g.layer = b.layer;
        g.AddComponent<BoxCollider>().SetSize(b.size);
    }
    // One frame runs before the casts, so first-frame work stays out of the timing.
    world.Frame(0.02f);
    const std::vector<Ray> rays = Rays();
    for (auto _ : state) {
        int hits = 0;
        RaycastHit hit;
        for (const Ray& r : rays) hits += Physics::Raycast(r.from, r.dir, hit, kRayLength) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_Raycast1000_SceneFacade)->Unit(benchmark::kMicrosecond);

// 200 boxes dropped in a loose pile on a floor among the level's boxes; each iteration times the
// first 50 steps of a fresh pile, while the bodies are moving and colliding.
void BM_Step200Bodies(benchmark::State& state) {
    // Also scales the per_step counter: 20 iterations make 1000 steps, so 2 s of measured time is
    // 500 steps a second, inverted to 0.002 s and shown as 2m.
    constexpr int kSteps = 50;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<PhysicsWorld>();
        ColliderDef floor;
        // Half the height of 1 above a centre at -0.5 puts the top of the floor at y = 0.
        floor.shape.size = {200, 1, 200};
        floor.position = {0, -0.5f, 0};
        world->CreateCollider(floor);
        for (const Box& b : LevelBoxes()) {
            ColliderDef d;
            d.shape.size = b.size;
            d.position = b.centre;
            world->CreateCollider(d);
        }
        for (int i = 0; i < 200; ++i) {
            ColliderDef d;
            d.shape.size = {0.8f, 0.8f, 0.8f};
            d.body.type = BodyType::Dynamic;
            d.body.mass = 5;
            // Two layers of ten by ten, 1.5 apart for boxes 0.8 wide. Box 137 lands at x = 7 * 1.5
            // - 7 = 3.5, y = 8 + 1.2 = 9.2 and z = 3 * 1.5 - 7 = -2.5.
            d.position = {(i % 10) * 1.5f - 7, 8 + (i / 100) * 1.2f, ((i / 10) % 10) * 1.5f - 7};
            world->CreateCollider(d);
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) world->Step(0.02f);
        state.PauseTiming();
        // Destroyed while the clock is paused, so that tearing down the world is not charged to
        // the steps.
        world.reset();
        state.ResumeTiming();
    }
    // Seconds per step (shown with an SI prefix: "m" is milliseconds, "u" microseconds).
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The fixed count keeps the library from raising the iterations until enough timed work has built
// up, which would repeat the untimed setup many times over.
BENCHMARK(BM_Step200Bodies)->Unit(benchmark::kMillisecond)->Iterations(20);

// The player's capsule and 49 other walkers moving through the level for one frame each.
void BM_CharacterMove50(benchmark::State& state) {
    PhysicsWorld world;
    ColliderDef floor;
    floor.shape.size = {200, 1, 200};
    floor.position = {0, -0.5f, 0};
    world.CreateCollider(floor);
    for (const Box& b : LevelBoxes()) {
        ColliderDef d;
        d.shape.size = b.size;
        d.position = b.centre;
        world.CreateCollider(d);
    }
    // Declared after the world, so the capsules are destroyed before the world they were made in.
    std::vector<std::unique_ptr<CharacterCapsule>> walkers;
    for (int i = 0; i < 50; ++i) {
        CapsuleDef d;
        // Five rows of ten: walker 23 starts at x = 3 * 9 - 45 = -18 and z = 2 * 17 - 40 = -6.
        d.position = {(i % 10) * 9.0f - 45, 0.1f, (i / 10) * 17.0f - 40};
        d.radius = 0.35f;
        d.height = 1.8f;
        d.center = {0, 0.9f, 0};
        walkers.push_back(std::make_unique<CharacterCapsule>(world, d));
    }
    int frame = 0;
    for (auto _ : state) {
        // The heading turns 0.01 radians a frame, so an unhindered walker follows a circle of
        // radius 0.1 / 0.01 = 10. The downward part presses it towards the floor. Positions carry
        // over from one iteration to the next.
        const float a = 0.01f * static_cast<float>(frame++);
        const glm::vec3 move(std::cos(a) * 0.1f, -0.05f, std::sin(a) * 0.1f);
        for (auto& w : walkers) w->Move(move);
    }
}
BENCHMARK(BM_CharacterMove50)->Unit(benchmark::kMicrosecond);

// Side by side in one run, interleaved, so the ratio is not skewed by the machine warming up.
void PrintRatio() {
    RayWorld& w = Shared();
    using Clock = std::chrono::steady_clock;
    std::vector<double> ours, raw;
    // An odd number of rounds gives a true middle value: index 31 / 2 = 15 after sorting. The
    // median keeps a few disturbed rounds from moving the result.
    for (int round = 0; round < 31; ++round) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(w.Ours());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(w.Raw());
        auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        raw.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    std::sort(ours.begin(), ours.end());
    std::sort(raw.begin(), raw.end());
    const double o = ours[ours.size() / 2], r = raw[raw.size() / 2];
    std::printf(
        "\n1000 ray casts, 500-box world: ours %.1f us, Bullet rayTest %.1f us, ratio %.2fx (target <= "
        "1.20x)\n",
        o, r, o / r);
    std::printf("hits: ours %d, Bullet %d (Bullet's own test has no layer, trigger or start-inside rules)\n",
                w.Ours(), w.Raw());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever is left is an error and ends
    // the run before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Not a registered benchmark, so it runs whatever filter was given on the command line.
    PrintRatio();
    return 0;
}
