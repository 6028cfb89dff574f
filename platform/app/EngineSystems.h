#pragma once
// The engine's share of start-up: every engine component type registered with the data loader, and
// every engine system added to the app's world in frame order (input first, then physics,
// navigation, animation, UI, audio, and the renderer last).
namespace platform {

class App;
class TypeRegistry;
class WindowBackend;

void RegisterEngineTypes(TypeRegistry& registry);
// The data checker's checks of engine assets: animation controllers, input bindings, physics layers.
void RegisterEngineDataChecks();
// `window` is null when headless; then the renderer is absent and audio uses the null device.
void AddEngineSystems(App& app, WindowBackend* window);

}  // namespace platform
