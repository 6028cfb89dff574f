#pragma once
// A commando ally who moves through the mission beside the player: one leg of its route for each wave,
// started as the wave starts (the mission handler's WaveStarting index), walking, running or crouching
// there, then waiting in the leg's pose (standing, in cover or crouched) until the next wave. Its
// overhead marker turns to the player while it moves. It can be hurt and killed; a dead friend stays
// down and ignores the waves that follow.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/data/EnumTable.h"

namespace platform {
class Animator;
class NavMeshAgent;
}  // namespace platform

namespace Orvane::Mission {

class PlayerFriend : public platform::Component {
public:
    enum class MovementType { Walk = 0, Run = 1, Crouch = 2 };
    enum class WaitType { Idle = 0, Cover = 1, Crouch = 2 };

    struct Route {
        std::string name;  // label only
        platform::Ref<platform::Transform> target;
        MovementType movementType = MovementType::Walk;
        WaitType waitType = WaitType::Idle;  // pose at the end of the leg
        void Describe(platform::Fields& f);
    };

    PlayerFriend();

    // Wave `index` started: leg `index` begins (replacing one in progress); beyond the routes, nothing.
    void NextWay(int index);
    void TakeDamage(float damage);
    void DestroyOutLines();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(platform::Fields& f) override;

    bool isMoving() const { return IsRoutineRunning("Leg"); }

    std::vector<Route> routes;
    float moveSpeed = 2;  // metres per second at Horizontal 1
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> agent;
    std::vector<platform::Ref<platform::GameObject>> outLines;  // highlight objects on its children
    int routeIndex = 0;
    Route currentRoute;
    float horizontalSpeed = 0;
    bool IsCover = false;
    bool IsCrouch = false;
    float Health = 100;
    platform::Ref<platform::Transform> _Canvas;  // overhead marker
    platform::Ref<platform::GameObject> mainPlayer;
    platform::Ref<platform::Transform> targetPoint;  // the last leg's target
    float tempDistance = 0;

private:
    platform::Routine Leg();
    void ApplyPose();
    void FaceMarkerToPlayer();
};

}  // namespace Orvane::Mission

ORVANE_ENUM_NAMES(Orvane::Mission::PlayerFriend::MovementType, "PlayerFriend.MovementType",
                  {{"Walk", 0}, {"Run", 1}, {"Crouch", 2}});
ORVANE_ENUM_NAMES(Orvane::Mission::PlayerFriend::WaitType, "PlayerFriend.WaitType",
                  {{"Idle", 0}, {"Cover", 1}, {"Crouch", 2}});
