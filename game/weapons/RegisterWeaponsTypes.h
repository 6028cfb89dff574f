#pragma once
// Registers the component types of game/weapons so scene and template files can name them.
// RegisterGameTypes calls it once, after the player's types.
namespace platform {
class TypeRegistry;
}

void RegisterWeaponsTypes(platform::TypeRegistry& registry);
