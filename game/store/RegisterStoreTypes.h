#pragma once
namespace platform {
class TypeRegistry;
}

// Registers the store folder's components with the scene loader.
void RegisterStoreTypes(platform::TypeRegistry& r);
