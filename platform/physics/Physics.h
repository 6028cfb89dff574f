#pragma once
// The queries game code asks of the current world's physics: rays (nearest and all, by distance),
// sphere casts and sphere overlaps, each with a layer mask (default: every layer but Ignore
// Raycast), skipping triggers unless asked and skipping the colliders of an `ignore` object and its
// children (the caster's own). Also layer names and masks. With no physics in the world every query
// finds nothing.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsTypes.h"

namespace platform {

class Collider;
class GameObject;
class PhysicsSystem;
class Rigidbody;
class Transform;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;            // metres; for sphere casts, how far the centre travelled
    Collider* collider = nullptr;  // valid until the end of the frame (destruction is deferred)
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;  // the collider's attached body, or null
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultQueryLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore, const GameObject* ignore = nullptr);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultQueryLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore, const GameObject* ignore = nullptr);
    // One hit per collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultQueryLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore,
                                              const GameObject* ignore = nullptr);
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = kDefaultQueryLayers,
                           QueryTriggers triggers = QueryTriggers::Ignore,
                           const GameObject* ignore = nullptr);
    // A snapshot: destroying what it found does not change the list.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                uint32_t layerMask = kDefaultQueryLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore,
                                                const GameObject* ignore = nullptr);

    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
    static uint32_t GetMask(std::span<const std::string> layerNames);

    static PhysicsSystem* System();  // the current world's, or null
};

}  // namespace platform
