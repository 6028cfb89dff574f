// Loading the Yard test level: reading its file and the kit templates, building its objects (meshes,
// colliders) and its navigation mesh, cold and with the mesh cache on disk. Prints the figures.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/LevelPiece.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshData.h"
#include "tests/support/LevelKit.h"

using namespace platform;

namespace {

void Register() {
    testsupport::RegisterLevelKitTypes();
    spdlog::set_level(spdlog::level::warn);
}

const std::filesystem::path& CacheDir() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvane_bench_level_" + std::to_string(::getpid()));
    return dir;
}

struct Loaded {
    size_t objects = 0;
    int polygons = 0;
    double navMs = 0;
    size_t meshTriangles = 0;
    bool fromCache = false;
    double parseMs = 0, buildMs = 0, sceneLoadedMs = 0;  // the three stages of one load
};

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// A fresh world with physics and navigation, the Yard built into it and its nav mesh made.
Loaded LoadYard(const std::filesystem::path& cacheDir, bool clearTemplates) {
    if (clearTemplates) SceneLoader::ClearTemplateCache();
    World world;
    world.MakeCurrent();
    PhysicsSystem::AddTo(world);
    NavSystem& nav = world.AddSystem<NavSystem>(cacheDir);
    SceneDocument doc;
    DataErrors errors;
    Loaded out;
    auto t = std::chrono::steady_clock::now();
    if (!SceneLoader::ParseScene("Yard", doc, errors)) return {};
    out.parseMs = Since(t);
    // The level's own entries: characters other teams place in the Yard need the game's types.
    auto& objects = doc.root["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const auto& o) { return !testsupport::IsLevelEntry(o); }),
                  objects.end());
    t = std::chrono::steady_clock::now();
    if (SceneLoader::Instantiate(world, doc, errors).empty()) {
        for (const DataError& e : errors) spdlog::error("{}", e.ToString());
        return {};
    }
    out.buildMs = Since(t);
    t = std::chrono::steady_clock::now();
    world.NotifySceneLoaded();
    out.sceneLoadedMs = Since(t);
    out.objects = world.objectCount();
    out.polygons = nav.mesh().polygonCount();
    out.navMs = nav.lastBuild().milliseconds;
    out.fromCache = nav.lastBuild().fromCache;
    for (LevelPiece* p : world.FindObjectsOfType<LevelPiece>())
        if (p->mesh()) out.meshTriangles += p->mesh()->triangleCount();
    world.UnloadScene();
    return out;
}

void Report(benchmark::State& state, const Loaded& l) {
    state.counters["objects"] = static_cast<double>(l.objects);
    state.counters["navPolygons"] = l.polygons;
    state.counters["navBuildMs"] = l.navMs;
    state.counters["drawnTriangles"] = static_cast<double>(l.meshTriangles);
    state.counters["navFromCache"] = l.fromCache ? 1 : 0;
    state.counters["parseMs"] = l.parseMs;
    state.counters["objectsMs"] = l.buildMs;         // objects, meshes, colliders, nav geometry
    state.counters["navStageMs"] = l.sceneLoadedMs;  // nav mesh build or cache read, obstacles carved
}

void BM_YardParse(benchmark::State& state) {
    Register();
    for (auto _ : state) {
        SceneLoader::ClearTemplateCache();
        SceneDocument doc;
        DataErrors errors;
        benchmark::DoNotOptimize(SceneLoader::ParseScene("Yard", doc, errors));
    }
}
BENCHMARK(BM_YardParse)->Unit(benchmark::kMillisecond);

// Everything from nothing: file, templates, meshes, colliders, and a nav mesh voxelised anew.
void BM_YardLoadCold(benchmark::State& state) {
    Register();
    Loaded l;
    for (auto _ : state) l = LoadYard({}, true);
    if (l.objects == 0) state.SkipWithError("the Yard did not load");
    Report(state, l);
}
BENCHMARK(BM_YardLoadCold)->Unit(benchmark::kMillisecond);

// A second start: the nav mesh is read from its cache file.
void BM_YardLoadNavFromCache(benchmark::State& state) {
    Register();
    std::filesystem::create_directories(CacheDir());
    LoadYard(CacheDir(), true);  // writes the cache
    Loaded l;
    for (auto _ : state) l = LoadYard(CacheDir(), true);
    if (l.objects == 0 || !l.fromCache)
        state.SkipWithError("the Yard did not load with its nav mesh from the cache");
    Report(state, l);
}
BENCHMARK(BM_YardLoadNavFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(CacheDir());
    return 0;
}
