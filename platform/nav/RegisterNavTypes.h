#pragma once
// Registers the navigation components under the names data files use ("NavMeshAgent",
// "NavMeshObstacle"). RegisterEngineTypes calls it; a test that loads only navigation data may call
// it alone.
namespace platform {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& registry);

}  // namespace platform
