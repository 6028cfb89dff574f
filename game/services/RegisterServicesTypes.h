#pragma once
// Registers the component types of game/services (the advert manager), so scene and template files can name
// them. RegisterGameTypes calls it once.
namespace platform {
class TypeRegistry;
}

void RegisterServicesTypes(platform::TypeRegistry& registry);
