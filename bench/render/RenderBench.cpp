// Frame cost of a 500-object level at 1280x720 at each quality level (needs a display; under Xvfb
// this measures Mesa's software rasteriser), and the CPU cost of gathering that level from scene
// objects. Prints frames per second as the "fps" counter.
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

using namespace platform;

namespace {

// Builds one repeatable level of 500 pieces and measures it in two ways: drawn through a window
// and renderer at three quality settings, and gathered from scene objects with no renderer. Level
// pairs shared meshes with transforms. Shared turns them into draw items once for the whole
// process, and BM_RenderFrame500 submits those items again each frame. If no window or renderer
// can be had, that benchmark reports an error, while the gathering one does not depend on either.
struct Piece {
    std::shared_ptr<const MeshData> mesh;
    glm::mat4 world;
};

// 499 kit pieces (crates, walls, containers, barrels, bollards) on a 120 m yard, plus the ground.
std::vector<Piece> Level() {
    std::vector<std::shared_ptr<const MeshData>> kit = {
        std::make_shared<MeshData>(MeshBuilder::Box({1.2f, 1.2f, 1.2f}, 0.05f, palette::Wood)),
        std::make_shared<MeshData>(MeshBuilder::Box({0.4f, 2.4f, 5}, 0.03f, palette::Brick)),
        std::make_shared<MeshData>(MeshBuilder::Box({6, 2.6f, 2.4f}, 0.06f, palette::Rust)),
        std::make_shared<MeshData>(MeshBuilder::Cylinder(0.32f, 0.9f, 10, palette::Rust)),
        std::make_shared<MeshData>(MeshBuilder::Cylinder(0.14f, 1.0f, 8, palette::Hazard)),
    };
    std::vector<Piece> out;
    out.push_back(
        {std::make_shared<MeshData>(MeshBuilder::Plane(160, 160, 1, palette::Asphalt)), glm::mat4(1)});
    uint32_t seed = 12345;
    auto next = [&] {
        // The unsigned product wraps at 32 bits by design. The upper 24 bits, divided by 2^24, fit
        // a float exactly and give a value from 0 up to but not including 1. The first call yields
        // about 0.0204, which as a coordinate is 0.0204 * 120 - 60, or about -57.55.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 499; ++i) {
        const auto& mesh = kit[size_t(i) % kit.size()];
        glm::vec3 p(next() * 120 - 60, 0, next() * 120 - 60);
        // Raises a mesh centred on its origin so that it rests on the ground; the 2.6 high box
        // goes to y = 1.3.
        p.y = mesh->bounds().size().y * 0.5f;
        // The rotation applies before the translation, so each piece turns on its own spot and not
        // around the middle of the yard.
        out.push_back(
            {mesh, glm::rotate(glm::translate(glm::mat4(1), p), next() * 6.28f, glm::vec3(0, 1, 0))});
    }
    return out;
}

struct Setup {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::vector<DrawItem> items;
};

// The static pointer is filled on the first call and kept for the life of the process, so the
// three quality runs reuse one window and one set of meshes. On failure it still returns a Setup,
// but with a null renderer and no items, which callers must test for.
Setup* Shared() {
    static Setup* s = [] {
        auto* setup = new Setup();
        if (!std::getenv("DISPLAY")) return setup;
        WindowDef def;
        def.width = 1280;
        def.height = 720;
        // With vsync on, Swap could wait for the display and cap the frame rate being measured.
        def.vsync = false;
        def.resizable = false;
        def.highDpi = false;
        setup->window = Window::Create(def);
        if (setup->window) setup->renderer = Renderer::Create(*setup->window, 1);
        if (!setup->renderer) return setup;
        for (const Piece& p : Level())
            setup->items.push_back(DrawItem{setup->renderer->CreateMesh(*p.mesh), Material{}, p.world, 0});
        return setup;
    }();
    return s;
}

void BM_RenderFrame500(benchmark::State& state) {
    Setup* s = Shared();
    if (!s->renderer) {
        state.SkipWithError("no display (run under Xvfb: DISPLAY=:99)");
        return;
    }
    s->renderer->SetQuality(int(state.range(0)));
    CameraView cam;
    cam.position = {-20, 6, -30};
    // The look-at function needs a unit direction, hence the normalised vector from the camera to
    // its target.
    cam.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(5, 0, 10) - cam.position), glm::vec3(0, 1, 0));
    ParticleField effects(3);
    for (auto _ : state) {
        effects.Emit("Smoke", {0, 1, 0});
        effects.Emit("Sparks", {2, 1, 3});
        effects.Update(1.0f / 60.0f);
        // Items are submitted afresh for each frame, so the cost of queueing all 500 is part of
        // the result.
        for (const DrawItem& d : s->items) s->renderer->Submit(d);
        s->renderer->SubmitParticles(effects);
        s->renderer->AddCamera(cam);
        s->renderer->EndFrame();
        glFinish();  // count the GPU's work, not just the queueing of it
        s->window->Swap();
    }
    // Read after the loop, so draws and tris describe the renderer's latest figures and not a sum
    // over the run.
    const RenderStats& st = s->renderer->stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = st.drawCalls;
    state.counters["tris"] = st.triangles;
}
// Wall time is needed because a thread waiting in glFinish may use little CPU time, and an fps
// rate based on CPU time would come out too high.
BENCHMARK(BM_RenderFrame500)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Gathering 500 scene objects into draw items, no GPU: the bridge's share of a frame.
void BM_CollectScene500(benchmark::State& state) {
    World world;
    // The null argument stands in for a renderer, so this benchmark needs no display.
    RenderSystem& render = world.AddSystem<RenderSystem>(nullptr);
    for (const Piece& p : Level()) {
        GameObject& o = world.Create("piece");
        // Column 3 of the matrix is the translation; the piece's rotation is not carried over to
        // the scene object.
        o.transform().SetPosition(glm::vec3(p.world[3]));
        o.AddComponent<MeshRenderer>(p.mesh, Material{});
    }
    for (auto _ : state) {
        // A new scene is built and destroyed in each iteration, so its allocations count too.
        RenderScene scene = render.Collect();
        benchmark::DoNotOptimize(scene.draws.data());
    }
}
BENCHMARK(BM_CollectScene500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
