// What the gameplay HUD costs per frame: the real HUD of data/scenes/Gameplay.json, laid out and
// built into the UI draw list at 1280×720 and 1920×1080, with the countdown and kill counter
// changing every frame as in a mission, and with eight off-screen arrows. Target: <= 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <spdlog/spdlog.h>

#include "game/GameTypes.h"
#include "game/gameplay/GameController.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/OffScreenIndicator.h"
#include "platform/app/EngineSystems.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/UISystem.h"

namespace {

// The constructor returns at the first step that fails and leaves ok false, so a caller must test
// ok before it uses ui or hud. Both pointers refer to objects that live in world and are valid
// only as long as this struct.
struct HudScene {
    platform::World world;
    platform::UISystem* ui = nullptr;
    Orvane::GamePlayUI* hud = nullptr;
    bool ok = false;

    HudScene(glm::ivec2 screen, int arrows) {
        world.MakeCurrent();
        spdlog::set_level(spdlog::level::warn);  // the HUD logs its messages; not what is measured
        RegisterGameTypes(platform::TypeRegistry::Get());
        // The store is opened in memory, so a run does not depend on saved progress.
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        platform::SceneDocument doc;
        platform::DataErrors errors;
        if (!platform::SceneLoader::ParseScene("Gameplay", doc, errors)) return;
        platform::SceneLoader::Instantiate(world, doc, errors);
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        // A single data error is enough to give up, because a partly built HUD would draw less and
        // give too low a cost.
        if (!errors.empty()) return;
        ui = &world.AddSystem<platform::UISystem>();
        ui->SetScreenSize(screen);
        auto* gc = Orvane::GameController::Instance();
        hud = gc ? gc->gameplayUI.get() : nullptr;
        if (!hud) return;
        world.Create("camera").AddComponent<platform::Camera>();
        // Adds nothing if the scene has no indicator. With 8 arrows x runs from -120 to 90 in
        // steps of 30, z alternates between 15 and -20, and the last argument cycles through 0, 1
        // and 2.
        for (int i = 0; i < arrows && gc->offScreenIndicator; ++i) {
            auto& t = world.Create("target");
            t.transform().SetPosition({(i - arrows / 2) * 30.0f, 0, i % 2 ? -20.0f : 15.0f});
            gc->offScreenIndicator->AddIndicator(t.transformRef(), i % 3);
        }
        hud->ActiveUI(Orvane::GamePlayUI::Type::Player);
        hud->ShowMessage("Hostage", "Rescue civilian before time out..", true);
        ok = true;
    }
};

void HudFrame(benchmark::State& state) {
    // The arguments are width, height and number of arrows, in the order of the Args lists below.
    glm::ivec2 screen{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    HudScene s(screen, static_cast<int>(state.range(2)));
    if (!s.ok) {
        state.SkipWithError("the gameplay scene did not build");
        return;
    }
    int frame = 0;
    size_t commands = 0;
    for (auto _ : state) {
        // Both texts get new values each frame: the time goes 300, 299.984, 299.968, and the kill
        // count runs from 0 to 11 and starts again at frame 12.
        s.hud->ShowTimerText(300.0f - frame * 0.016f);
        s.hud->ShowEnemyKill(frame % 12, 12);
        const platform::UIDrawList& list = s.ui->BuildDrawList();
        // Holds the count of the latest frame, so the counter reported after the loop describes
        // the last list built and not a sum.
        commands = list.commands().size();
        benchmark::DoNotOptimize(commands);
        ++frame;
    }
    state.counters["draw_commands"] = static_cast<double>(commands);
}
BENCHMARK(HudFrame)
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Args({1280, 720, 8})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
