#pragma once
// Registers the component types of game/meta (the achievements manager), so scene and template files can name
// them. RegisterGameTypes calls it once.
namespace platform {
class TypeRegistry;
}

void RegisterMetaTypes(platform::TypeRegistry& registry);
