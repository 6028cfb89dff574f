#include "platform/app/EngineSystems.h"

#include <spdlog/spdlog.h>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/AnimTypes.h"
#include "platform/app/App.h"
#include "platform/app/WindowBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/DataPaths.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Component<AudioSource>("AudioSource");
    RegisterRenderTypes(registry);
    RegisterNavTypes(registry);
    RegisterAnimTypes(registry);
}

void AddEngineSystems(App& app, WindowBackend* window) {
    World& world = app.world();
    InputBindings bindings;
    DataErrors errors;
    std::string bindingsFile = (DataPaths::Root() / "input.json").string();
    if (!InputBindings::Load(bindingsFile, bindings, errors)) {
        for (auto& e : errors) spdlog::error("{}", e.ToString());
        spdlog::error("input bindings could not be read: keys and pads do nothing");
        bindings = InputBindings();
    }
    auto& input = world.AddSystem<InputSystem>(std::move(bindings));
    if (window) {
        window->SetEventHook([&input](const SDL_Event& e) { input.HandleEvent(e); });
        input.StartGamepads();
    }
    world.AddSystem<NavSystem>(app.profileDir());
    world.AddSystem<AnimSystem>();
    world.AddSystem<AudioSystem>(window ? AudioBackendKind::Auto : AudioBackendKind::Null);
    Renderer* renderer = nullptr;
    if (window) {
        app.SetRenderer(Renderer::Create(window->window(), 1));
        renderer = app.renderer();
        if (!renderer) spdlog::error("the renderer could not start; the window will stay black");
    }
    world.AddSystem<RenderSystem>(renderer, app.config().seed);
}

}  // namespace platform
