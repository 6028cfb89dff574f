#pragma once
// Registers the component types of game/ui (the HUD, the pop-up box, the markers, the menu helpers
// and the first main menu), so scene and template files can name them. RegisterGameTypes calls it
// once, after RegisterEngineTypes has registered the widgets the screens are made of.
namespace platform {
class TypeRegistry;
}

void RegisterUiTypes(platform::TypeRegistry& registry);
