#pragma once
// The marked gangster of an escape mission. Woken at the mission's Escape wave, he runs his route leg
// by leg, pausing at each stop in the leg's pose; bullets cannot touch him until he sets off on the
// last leg, when his highlight goes and he can be killed. His marker shows how far he still has to go.
// Killing him wins the mission at once and ends his escape; reaching the end of the route he boards
// the helicopter waiting there, and the commando has to shoot that down instead.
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
class Text;
}  // namespace platform

namespace Orvane {
class ObjectHealth;
}

namespace Orvane::Mission {

class HelicopterRemoter;

class EnemyEscape : public platform::Component {
public:
    enum class MovementType { Walk = 0, Run = 1, Crouch = 2 };
    enum class WaitType { Idle = 0, Cover = 1, Crouch = 2 };

    struct Route {
        std::string name;  // label only
        MovementType movementType = MovementType::Run;
        platform::Ref<platform::Transform> target;
        WaitType waitType = WaitType::Idle;  // pose at the end of the leg
        float time = 0;                      // seconds waited there
        void Describe(platform::Fields& f);
    };

    EnemyEscape();

    // The next leg, or the helicopter once every leg has been run.
    void NextWay();
    // Boards the helicopter (once).
    void HelicopterEscape();
    void DestroyOutLines();
    // Told by its ObjectHealth at zero health.
    void Death();

    void Start() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    bool isDead() const { return dead_; }
    const std::string& distanceShown() const { return distanceShown_; }

    bool IsDanger = false;   // on the last leg
    bool IsEscaped = false;  // boarded the helicopter
    std::vector<Route> routes;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> agent;
    std::vector<platform::Ref<platform::GameObject>> outLines;  // highlight objects on its children
    platform::Ref<ObjectHealth> health;
    int routeIndex = 0;
    Route currentRoute;
    float horizontalSpeed = 0;
    bool IsCover = false;
    bool IsCrouch = false;
    platform::Ref<platform::Transform> _Canvas;  // overhead marker
    platform::Ref<platform::Text> distanceText;  // on the marker
    platform::Ref<platform::GameObject> mainPlayer;
    platform::Ref<platform::Transform> targetPoint;  // the last leg's target
    float tempDistance = 0;
    platform::Ref<HelicopterRemoter> helicopter;
    platform::Ref<platform::GameObject> DemoCamera;  // optional: boarding cuts to it

private:
    void TakeNextRoute();
    platform::Routine Legs();
    void ApplyPose();
    void ShowDistance();
    void OnFaderSwitch();

    bool dead_ = false;
    std::string distanceShown_;
};

}  // namespace Orvane::Mission

ORVANE_ENUM_NAMES(Orvane::Mission::EnemyEscape::MovementType, "EnemyEscape.MovementType",
                  {{"Walk", 0}, {"Run", 1}, {"Crouch", 2}});
ORVANE_ENUM_NAMES(Orvane::Mission::EnemyEscape::WaitType, "EnemyEscape.WaitType",
                  {{"Idle", 0}, {"Cover", 1}, {"Crouch", 2}});
