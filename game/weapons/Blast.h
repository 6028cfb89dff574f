#pragma once
// What every blast in the game shares: how hard it hits at a distance (damage / distance, the full
// damage at the centre, so inside one metre it hits harder than its base), where that distance is
// measured to (the struck object's position), and the layer masks blasts read from data.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {
class Collider;
}

struct Blast {
    // `damage` / `distance`; the whole `damage` at distance 0 (or less).
    static float Falloff(float damage, float distance);
    // From `centre` to the position of the collider's object.
    static float Distance(const platform::Collider& collider, const glm::vec3& centre);
    // The mask of the named layers; no names: every layer queries test by default.
    static uint32_t Mask(const std::vector<std::string>& layerNames);
};
