#pragma once
// Registers the component types of game/gameplay (the gameplay controller), so scene and template files can
// name them. RegisterGameTypes calls it once.
namespace platform {
class TypeRegistry;
}

void RegisterGameplayTypes(platform::TypeRegistry& registry);
