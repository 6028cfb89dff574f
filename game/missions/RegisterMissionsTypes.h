#pragma once
// Registers the component types of game/missions (the mission handler, its rescue vehicle and the tutorial),
// so scene and template files can name them. RegisterGameTypes calls it once.
namespace platform {
class TypeRegistry;
}

void RegisterMissionsTypes(platform::TypeRegistry& registry);
