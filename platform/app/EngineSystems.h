#pragma once
#include "platform/registry/RegisterEngineTypes.h"

// The engine's share of start-up: every engine system added to the app's world in frame order
// (physics, input, UI, navigation, animation, tweens, audio, and the renderer last). The component
// types are registered by platform/registry/RegisterEngineTypes.h, which this header brings along.
namespace platform {

class App;
class TypeRegistry;
class WindowBackend;

// The data checker's checks of engine assets: animation controllers, input bindings, physics layers.
void RegisterEngineDataChecks();
// `window` is null when headless; then the renderer is absent and audio uses the null device.
void AddEngineSystems(App& app, WindowBackend* window);

}  // namespace platform
