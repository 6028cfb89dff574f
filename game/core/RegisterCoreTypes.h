#pragma once
// Registers the component types of game/core (the game state, the sound controller, the fader and the loading
// screen), so scene and template files can name them. RegisterGameTypes calls it once.
namespace platform {
class TypeRegistry;
}

void RegisterCoreTypes(platform::TypeRegistry& registry);
