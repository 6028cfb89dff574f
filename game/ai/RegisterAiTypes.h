#pragma once
// Registers the component types of game/ai (the enemy brain, its sight and animation driver), so scene and
// template files can name them. RegisterGameTypes calls it once.
namespace platform {
class TypeRegistry;
}

void RegisterAiTypes(platform::TypeRegistry& registry);
