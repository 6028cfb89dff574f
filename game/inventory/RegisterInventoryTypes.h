#pragma once
// Registers the component types of game/inventory (the inventory system and the item-use handler), so scene
// and template files can name them. RegisterGameTypes calls it once.
namespace platform {
class TypeRegistry;
}

void RegisterInventoryTypes(platform::TypeRegistry& registry);
