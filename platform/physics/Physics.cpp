/*
 * Static entry points that find the current world's PhysicsSystem, run the query on its physics
 * world and turn the collider ids in the answer into Collider pointers. Each query builds a Filter
 * from the caller's mask, trigger choice and ignored object, and limits the distance to a finite
 * one. An id without a Collider behind it counts as no hit. Layer names take another path, through
 * Layers(), and so work without a world as well.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

// These three give null on a hit that was never filled in.
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace {

// The query filter for one call; holds the ids of the ignored object's colliders.
struct Filter {
    // Colliders that are not in the physics have no id to skip and are left out. The cast is there
    // for the component lookup; the object is only read.
    Filter(uint32_t mask, QueryTriggers triggers, const GameObject* ignore) {
        filter.layerMask = mask;
        filter.hitTriggers = triggers == QueryTriggers::Collide;
        if (ignore) {
            for (Collider* c : const_cast<GameObject*>(ignore)->GetComponentsInChildren<Collider>(true))
                if (c->inPhysics()) ids.push_back(c->id());
            filter.ignore = ids;
        }
    }
    std::vector<ColliderId> ids;
    QueryFilter filter;
};

// Turns the default, infinity, into kMaxQueryDistance, and NaN too. A finite distance such as 25
// passes unchanged.
float Limit(float maxDistance) { return std::isfinite(maxDistance) ? maxDistance : kMaxQueryDistance; }

// Looks up the collider before writing, so on false the caller's hit is as it was.
bool Fill(PhysicsSystem& s, const QueryHit& q, RaycastHit& hit) {
    Collider* c = s.ColliderOf(q.collider);
    if (!c) return false;
    hit.point = q.point;
    hit.normal = q.normal;
    hit.distance = q.distance;
    hit.collider = c;
    return true;
}

const PhysicsLayers& Layers() {
    // A running system's own matrix and names come first, including what was changed in them since
    // loading.
    if (PhysicsSystem* s = Physics::System()) return s->physics().layers();
    // No physics in this world yet: the names still come from the data.
    static const PhysicsLayers fromData = [] {
        // Runs once, at the first call made without a physics system, and is then kept for the
        // whole program. If loading fails, Load has changed nothing and the built-in names remain.
        PhysicsLayers l;
        DataErrors errors;
        l.LoadDefault(errors);
        return l;
    }();
    return fromData;
}

}  // namespace

PhysicsSystem* Physics::System() {
    // Looked up on every call, so queries follow a change of the current world.
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsSystem>() : nullptr;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers, const GameObject* ignore) {
    PhysicsSystem* s = System();
    if (!s) return false;
    const Filter f(layerMask, triggers, ignore);
    QueryHit q;
    // Fill runs only after a hit, so on a miss the caller's hit keeps its old contents.
    return s->physics().Raycast(origin, direction, Limit(maxDistance), q, f.filter) && Fill(*s, q, hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers, const GameObject* ignore) {
    RaycastHit hit;
    // The hit is filled in and thrown away, so both overloads agree on what counts as a hit.
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers, ignore);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                                            const GameObject* ignore) {
    std::vector<RaycastHit> out;
    PhysicsSystem* s = System();
    if (!s) return out;
    const Filter f(layerMask, triggers, ignore);
    std::vector<QueryHit> hits;
    s->physics().RaycastAll(origin, direction, Limit(maxDistance), hits, f.filter);
    // Keeps the order the physics world gave, leaving out ids without a Collider. The list can
    // therefore be shorter than hits.
    for (const QueryHit& q : hits) {
        RaycastHit h;
        if (Fill(*s, q, h)) out.push_back(h);
    }
    return out;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                         const GameObject* ignore) {
    PhysicsSystem* s = System();
    if (!s) return false;
    const Filter f(layerMask, triggers, ignore);
    QueryHit q;
    // As in Raycast, hit is written only when the result is true.
    return s->physics().SphereCast(origin, radius, direction, Limit(maxDistance), q, f.filter) &&
           Fill(*s, q, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                                              QueryTriggers triggers, const GameObject* ignore) {
    std::vector<Collider*> out;
    PhysicsSystem* s = System();
    if (!s) return out;
    const Filter f(layerMask, triggers, ignore);
    std::vector<ColliderId> ids;
    s->physics().OverlapSphere(centre, radius, ids, f.filter);
    // Ids are resolved right after the query, before game code can run and remove a collider.
    for (ColliderId id : ids)
        if (Collider* c = s->ColliderOf(id)) out.push_back(c);
    return out;
}

int Physics::NameToLayer(std::string_view name) { return Layers().NameToLayer(name); }
std::string Physics::LayerToName(int layer) { return Layers().LayerToName(layer); }
uint32_t Physics::GetMask(std::initializer_list<std::string_view> names) { return Layers().GetMask(names); }

uint32_t Physics::GetMask(std::span<const std::string> names) { return Layers().GetMask(names); }

}  // namespace platform
