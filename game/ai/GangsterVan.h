#pragma once
// The gang's van. When it becomes active it drives over the navigation mesh to its stop point
// (`targetPoint`), swinging into the point's facing over the last `rotationDistance` metres; just
// before it stops its riders (GangsterAttack) jump out and its gunner opens fire. Parked, it becomes
// a navigation obstacle that others walk round.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace platform {
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace platform
class GangsterAttack;
class GangsterGunner;

class GangsterVan : public platform::Component {
public:
    // Starts the drive again (it starts by itself when the van becomes active).
    void Attack();
    bool parked() const { return parked_; }
    bool ridersReleased() const { return IsAttacker; }

    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    // Scene data.
    float speed = 10;  // metres per second
    float rotationDistance = 5;
    platform::Ref<platform::Transform> targetPoint;  // stop point and its facing; set by the mission
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::NavMeshObstacle> agentObstacle;
    std::vector<platform::Ref<GangsterAttack>> attackers;
    platform::Ref<GangsterGunner> gunner;
    platform::Ref<platform::GameObject> slidingDoor;  // slid back along its local z as the riders go
    float doorTravel = 1.3f;                          // metres

    static constexpr float kArrivalSlack = 0.5f;   // metres past the stopping distance
    static constexpr float kReleaseWithin = 2.5f;  // metres left when the riders jump

private:
    platform::Routine Approach();
    void ReleaseRiders();
    platform::Routine SlideDoor();

    bool IsAttacker = false;
    bool parked_ = false;
};
