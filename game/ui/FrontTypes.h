#pragma once
// Registers the component types of the HUD, the menu helpers, the sound controller's neighbours
// (fader, loading screen) and the first main menu, so scene and template files can name them.
// Called once at start-up beside RegisterGameTypes (it registers what that one does not).
namespace platform {
class TypeRegistry;
}

void RegisterFrontTypes(platform::TypeRegistry& registry);
