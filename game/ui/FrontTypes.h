#pragma once
// Registers the component types of the HUD, the menu helpers, the sound controller's neighbours
// (fader, loading screen) and the first main menu, so scene and template files can name them.
// RegisterGameTypes calls it, after RegisterEngineTypes has registered the widgets the screens are
// made of.
namespace platform {
class TypeRegistry;
}

void RegisterFrontTypes(platform::TypeRegistry& registry);
