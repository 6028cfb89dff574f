#pragma once
// The SUV that comes for the commando at the end of a mission. The mission handler calls it once
// (RescueMission): it appears at the mission's start point, drives over the navigation mesh to the
// meeting point with its siren on, turns in its last metres to face the way the meeting point faces,
// shows its marker, calls for the commando and parks as an obstacle the enemies walk round. Touching
// it then wins the mission; touching it before it was called does nothing, so a parked or hidden SUV
// can never end a mission early. It also shows a short-lived escape hint when the scene asks.
#include <string>

#include "game/core/PlayerContact.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace platform {
class AudioSource;
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace platform

namespace Orvane::Missions {

class MissionRescueVehicle : public platform::Component, public Orvane::PlayerContact {
public:
    MissionRescueVehicle();

    // Sends the vehicle from `start` to `target`; only the first call counts.
    void RescueMission(const platform::Ref<platform::Transform>& start,
                       const platform::Ref<platform::Transform>& target);
    // The commando touched the vehicle: the mission is won, once the vehicle has been called.
    void MissionComplete();
    void ShowEscapeHint();
    void HideEscapeHint();

    // PlayerContact: found by the commando's trigger among the touched object's parents.
    Kind contactKind() const override { return Kind::RescueVehicle; }
    bool acceptsContact() const override { return IsRescue; }
    void OnPlayerContact(bool entered) override;

    void Awake() override;
    void Start() override;
    void Describe(platform::Fields& f) override;

    bool isCalled() const { return IsRescue; }
    bool hasArrived() const { return arrived_; }
    const platform::Ref<platform::Transform>& destination() const { return targetPoint; }

    float speed = 10;            // metres per second on the way in
    float rotationDistance = 5;  // metres before the end where it turns into the meeting point's facing
    platform::Ref<platform::GameObject> indicatorPoint;  // marker shown once it has arrived
    platform::Ref<platform::AudioSource> audioSource;    // this object's own when unset
    std::string siren = "PoliceAlert";                   // sound bank clips
    std::string help = "PoliceTalk";
    platform::Ref<platform::Transform> targetPoint;
    platform::Ref<platform::Transform> startPoint;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::NavMeshObstacle> agentObstacle;
    bool IsRescue = false;
    bool isHintShow = false;
    platform::Ref<platform::GameObject> escapeHint;

private:
    void TakeParts();
    void Play(const std::string& clip);
    platform::Routine Drive();
    // The arrival test of one frame: true once it has arrived; otherwise it may turn the vehicle.
    bool Arrived(float dt);

    bool arrived_ = false;
};

}  // namespace Orvane::Missions
