/*
 * Assembles the engine in an App's world and registers the checks for its asset files.
 * AddEngineSystems runs from physics to rendering, and the order of its calls is the order of the
 * systems. One null test on the window separates the two modes: with a window, SDL events are
 * routed to input and UI and a renderer is created; without one, the same systems are added with
 * null devices. Unreadable bindings or a renderer that fails to start are logged, and start-up
 * goes on.
 */
#include "platform/app/EngineSystems.h"

#include <spdlog/spdlog.h>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ControllerAsset.h"
#include "platform/app/App.h"
#include "platform/app/DataChecker.h"
#include "platform/app/SdlUIInput.h"
#include "platform/app/WindowBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/DataPaths.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/level/NavDebugDraw.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/TouchRegion.h"
#include "platform/ui/TweenSystem.h"
#include "platform/ui/UIRenderAdapter.h"
#include "platform/ui/UISystem.h"

namespace platform {

// Must run before DataChecker::CheckAll, or these files are only parsed as JSON. The checks load
// into temporary objects and keep nothing but the errors; game state is not touched.
void RegisterEngineDataChecks() {
    DataChecker::Register("anim/", [](const std::filesystem::path& file, DataErrors& errors) {
        ControllerAsset::Load(file.string(), ClipLibrary::Humanoid(), errors);
    });
    DataChecker::Register("input.json", [](const std::filesystem::path& file, DataErrors& errors) {
        InputBindings bindings;
        InputBindings::Load(file.string(), bindings, errors);
    });
    DataChecker::Register("physics.json", [](const std::filesystem::path& file, DataErrors& errors) {
        PhysicsLayers layers;
        layers.Load(file, errors);
    });
}

void AddEngineSystems(App& app, WindowBackend* window) {
    World& world = app.world();
    // Physics comes before input: a step's trigger callbacks read the input latch ("pressed since
    // the previous step"), which the input system clears after the step.
    PhysicsSystem::AddTo(world);
    InputBindings bindings;
    DataErrors errors;
    std::string bindingsFile = (DataPaths::Root() / "input.json").string();
    if (!InputBindings::Load(bindingsFile, bindings, errors)) {
        for (auto& e : errors) spdlog::error("{}", e.ToString());
        spdlog::error("input bindings could not be read: keys and pads do nothing");
        // Starts again from default bindings, so nothing a failed load may have filled in is used.
        bindings = InputBindings();
    }
    auto& input = world.AddSystem<InputSystem>(std::move(bindings));
    auto& ui = world.AddSystem<UISystem>();
    TouchControls::SetForced(app.config().touch);
    // Without a window the UI still needs a size to lay out in, so it takes the configured one,
    // 1280x720 by default.
    ui.SetScreenSize(window ? window->window().drawableSize()
                            : glm::ivec2(app.config().width, app.config().height));
    if (window) {
        auto* uiInput = app.uiInput();
        Window* w = &window->window();
        // Both receivers see the same raw event, input first. The pixel ratio and drawable size
        // are read per event, so they follow a resize. The hook holds a reference to the input
        // system and plain pointers to the UI input and the window, so these must live as long as
        // events are pumped.
        window->SetEventHook([&input, uiInput, w](const SDL_Event& e) {
            input.HandleEvent(e);
            uiInput->HandleEvent(e, w->pixelRatio(), w->drawableSize());
        });
        ui.SetInputSource(uiInput);
        input.StartGamepads();
    }
    world.AddSystem<NavSystem>(app.profileDir());
    world.AddSystem<AnimSystem>();
    world.AddSystem<TweenSystem>();
    // The null kind keeps the audio system in the world when headless, so code that looks for it
    // works in both modes.
    world.AddSystem<AudioSystem>(window ? AudioBackendKind::Auto : AudioBackendKind::Null);
    Renderer* renderer = nullptr;
    if (window) {
        // Create can fail, so the pointer is read back from the app and tested. From here on, null
        // stands for both "headless" and "could not start".
        app.SetRenderer(Renderer::Create(window->window(), 1));
        renderer = app.renderer();
        if (!renderer) spdlog::error("the renderer could not start; the window will stay black");
    }
    if (renderer) {
        // The adapter is built on the renderer, so it comes after it. Without a renderer the UI
        // system stays in the world but is given no render target.
        app.SetUIAdapter(std::make_unique<UIRenderAdapter>(*renderer));
        ui.SetRenderTarget(app.uiAdapter());
        ui.SetWorldProjection(UIRenderAdapter::MainCameraProjection(world));
    }
    world.AddSystem<NavDebugDraw>();  // F3 shows the navigation mesh and agents' paths
    // Added even with a null renderer, so RenderSystem has to accept null. It goes last so that it
    // follows the systems whose results it draws.
    world.AddSystem<RenderSystem>(renderer, app.config().seed);
}

}  // namespace platform
