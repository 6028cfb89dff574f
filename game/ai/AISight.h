#pragma once
// The enemy's sight: a trigger sphere (on a child object, on the "Sight" layer, which meets only the
// "Player" layer, so the commando's capsule meets it and little else) that notices the player and
// hands it to the brain as its target and destination. It sees all round and through walls. While the
// player is inside, the brain may shoot (IsAlert).
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class NavMeshAgent;
class SphereCollider;
}  // namespace platform
class TDKAI_Brain;

class AISight : public platform::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void Describe(platform::Fields& f) override;

    // Drops the brain's target and leave to shoot.
    void LoseSight();
    // Forgets the player; a brain without a destination goes on with its patrol.
    void LosePlayer();

    bool playerInSight = false;
    bool Alerted = false;
    bool AllowShoot = false;
    platform::Ref<platform::NavMeshAgent> nav;
    platform::Ref<platform::Transform> Actor;
    platform::Ref<TDKAI_Brain> TDK_BMain;

private:
    glm::vec3 personalLastSighting{0};
    platform::Ref<platform::SphereCollider> col;
    platform::Ref<platform::GameObject> player;
};
