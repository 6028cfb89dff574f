// Loading the Yard test level: reading its file and the kit templates, building its objects (meshes,
// colliders) and its navigation mesh, cold and with the mesh cache on disk. Prints the figures.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/LevelPiece.h"
#include "platform/level/LevelTypes.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshData.h"
#include "platform/render/RegisterRenderTypes.h"

using namespace platform;

namespace {

void Register() {
    static const bool done = [] {
        TypeRegistry& r = TypeRegistry::Get();
        PhysicsSystem::RegisterTypes(r);
        RegisterRenderTypes(r);
        RegisterNavTypes(r);
        RegisterLevelTypes(r);
        spdlog::set_level(spdlog::level::warn);
        return true;
    }();
    (void)done;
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
};

// A fresh world with physics and navigation, the Yard built into it and its nav mesh made.
Loaded LoadYard(const std::filesystem::path& cacheDir, bool clearTemplates) {
    if (clearTemplates)
        SceneLoader::ClearTemplateCache();
    World world;
    world.MakeCurrent();
    PhysicsSystem::Of(world);
    NavSystem& nav = world.AddSystem<NavSystem>(cacheDir);
    SceneDocument doc;
    DataErrors errors;
    if (!SceneLoader::ParseScene("Yard", doc, errors) || SceneLoader::Instantiate(world, doc, errors).empty()) {
        for (const DataError& e : errors) spdlog::error("{}", e.ToString());
        return {};
    }
    world.NotifySceneLoaded();
    Loaded out;
    out.objects = world.objectCount();
    out.polygons = nav.mesh().polygonCount();
    out.navMs = nav.lastBuild().milliseconds;
    out.fromCache = nav.lastBuild().fromCache;
    for (LevelPiece* p : world.FindObjectsOfType<LevelPiece>())
        if (p->mesh())
            out.meshTriangles += p->mesh()->triangleCount();
    world.UnloadScene();
    return out;
}

void Report(benchmark::State& state, const Loaded& l) {
    state.counters["objects"] = static_cast<double>(l.objects);
    state.counters["navPolygons"] = l.polygons;
    state.counters["navBuildMs"] = l.navMs;
    state.counters["drawnTriangles"] = static_cast<double>(l.meshTriangles);
    state.counters["navFromCache"] = l.fromCache ? 1 : 0;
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
