#pragma once
// Registers the navigation components under the names data files use ("NavMeshAgent",
// "NavMeshObstacle"). The program and data-loading tests call it once at start-up.
namespace platform {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& registry);

}  // namespace platform
