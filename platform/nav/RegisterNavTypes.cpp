/*
 * Pairs the agent and obstacle component classes with the strings by which the given registry
 * knows them.
 */
#include "platform/nav/RegisterNavTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"

namespace platform {

void RegisterNavTypes(TypeRegistry& registry) {
    registry.Component<NavMeshAgent>("NavMeshAgent");
    registry.Component<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace platform
