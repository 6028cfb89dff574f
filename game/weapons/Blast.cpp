/*
 * Stateless helpers that work out a blast's strength, distance and layer mask.
 */
#include "game/weapons/Blast.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

// Damage 100 gives 25 at 4 m and 200 at 0.5 m; the test keeps 0 out of the division.
float Blast::Falloff(float damage, float distance) { return distance > 0 ? damage / distance : damage; }

float Blast::Distance(const platform::Collider& collider, const glm::vec3& centre) {
    return glm::distance(collider.gameObject().transform().position(), centre);
}

uint32_t Blast::Mask(const std::vector<std::string>& layerNames) {
    if (layerNames.empty()) return platform::kDefaultQueryLayers;
    return platform::Physics::GetMask(layerNames);
}
