/*
 * Sends a waiting vehicle from a start point to a meeting point and lets the player's touch end
 * the mission. RescueMission places and wakes the object, then starts the Drive routine, which
 * asks Arrived once per frame until the path is nearly used up. Arrived is more than a test: near
 * the end it also turns the vehicle. IsRescue is the gate for the whole flow: it blocks a second
 * call and makes contact count. Contact depends on IsRescue and not on arrived_, so a touch during
 * the drive counts as well.
 */
#include "game/missions/MissionRescueVehicle.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"

namespace Orvane::Missions {

namespace {
// With a stopping distance of 0.5 m the vehicle counts as arrived once less than 1.5 m of path
// remains.
constexpr float kArrivalMargin = 1.0f;  // metres beyond the agent's stopping distance
constexpr float kHintTime = 3.0f;       // seconds the escape hint stays up
}  // namespace

MissionRescueVehicle::MissionRescueVehicle() {
    // ShowEscapeHint passes this same name to Invoke and CancelInvoke, so a rename has to change
    // all of them.
    Handles("HideEscapeHint", &MissionRescueVehicle::HideEscapeHint);
}

void MissionRescueVehicle::Describe(platform::Fields& f) {
    f.Field("speed", speed, {.min = 0.1, .doc = "metres per second on the way in"});
    f.Field("rotationDistance", rotationDistance,
            {.min = 0, .doc = "metres before the end where it turns to face the meeting point's way"});
    f.Field("indicatorPoint", indicatorPoint, {.doc = "marker shown on arrival"});
    f.Field("audioSource", audioSource);
    f.Field("siren", siren, {.doc = "clip played as it sets off"});
    f.Field("help", help, {.doc = "clip played on arrival"});
    f.Field("targetPoint", targetPoint);
    f.Field("startPoint", startPoint);
    f.Field("agent", agent);
    f.Field("agentObstacle", agentObstacle);
    f.Field("escapeHint", escapeHint);
}

// Fills only the references that are still empty, so parts set in the scene win and repeated calls
// change nothing. A part may still be null afterwards, which is why its users test it.
void MissionRescueVehicle::TakeParts() {
    if (!agent) agent = gameObject().GetComponent<platform::NavMeshAgent>();
    if (!agentObstacle) agentObstacle = gameObject().GetComponent<platform::NavMeshObstacle>();
    if (!audioSource) audioSource = gameObject().GetComponent<platform::AudioSource>();
}

// The parts are taken on Awake too: the handler calls a vehicle it has just woken, before its Start.
void MissionRescueVehicle::Awake() { TakeParts(); }

void MissionRescueVehicle::Start() {
    TakeParts();
    if (agent) agent->speed = speed;
}

void MissionRescueVehicle::RescueMission(const platform::Ref<platform::Transform>& start,
                                         const platform::Ref<platform::Transform>& target) {
    // The flag is set before anything else, so a later call can neither move the vehicle back to a
    // start point nor restart the drive.
    if (IsRescue) return;
    IsRescue = true;
    startPoint = start;
    targetPoint = target;
    // Parked out of sight until called: waking it builds its agent at the start point.
    if (start) transform().SetPositionAndRotation(start->position(), start->rotation());
    gameObject().SetActive(true);
    TakeParts();
    spdlog::info("rescue vehicle '{}' sets off", gameObject().name);
    StartRoutine("Drive", Drive());
}

platform::Routine MissionRescueVehicle::Drive() {
    if (indicatorPoint) indicatorPoint->SetActive(false);
    // The obstacle is off while the agent drives. On arrival the swap is undone in the opposite
    // order, agent off first and then obstacle on.
    if (agentObstacle) agentObstacle->SetEnabled(false);
    if (!agent) {
        spdlog::warn("rescue vehicle '{}' has no navigation agent; it waits at its start", gameObject().name);
        co_return;
    }
    // Start sets the speed too, but this routine can begin before Start has run.
    agent->speed = speed;
    agent->SetEnabled(true);
    agent->updateRotation = true;
    if (!targetPoint) {
        spdlog::warn("rescue vehicle '{}' has no meeting point; it waits at its start", gameObject().name);
        co_return;
    }
    if (!agent->SetDestination(targetPoint->position()))
        spdlog::warn("rescue vehicle '{}': no way over the navigation mesh to its meeting point",
                     gameObject().name);
    Play(siren);
    // An unreachable meeting point keeps it waiting: it never arrives.
    while (!Arrived(world().time().deltaTime)) co_await platform::WaitFrame();
    arrived_ = true;
    if (indicatorPoint) indicatorPoint->SetActive(true);
    Play(help);
    agent->SetEnabled(false);
    if (agentObstacle) agentObstacle->SetEnabled(true);
    spdlog::info("rescue vehicle '{}' has arrived", gameObject().name);
}

// Without an agent or a path there is no distance to judge, so the answer is "not yet" and Drive
// keeps waiting.
bool MissionRescueVehicle::Arrived(float dt) {
    if (!agent || !agent->hasPath()) return false;
    const float remaining = agent->remainingDistance();
    if (remaining < agent->stoppingDistance + kArrivalMargin) return true;
    // This band lies between the arrival distance and rotationDistance. The share of the turn made
    // per frame grows as the path shrinks: at speed 10 and a frame of 0.02 s it is 0.04 with 5 m
    // left and 0.1 with 2 m left. The arrival test above has to come first, as it keeps the
    // divisor away from zero.
    if (remaining < rotationDistance && targetPoint) {
        // The last metres: it steers its nose into the meeting point's facing itself.
        agent->updateRotation = false;
        transform().SetRotation(
            platform::math::Slerp(transform().rotation(), targetPoint->rotation(), dt * speed / remaining));
    }
    return false;
}

void MissionRescueVehicle::MissionComplete() {
    if (!IsRescue) {
        spdlog::debug("rescue vehicle '{}' touched before it was called", gameObject().name);
        return;
    }
    GameSession::Current().missionCompleted.Raise();
}

void MissionRescueVehicle::OnPlayerContact(bool entered) {
    if (entered) MissionComplete();
}

void MissionRescueVehicle::ShowEscapeHint() {
    // Asking again while the hint is up does not extend its time.
    if (isHintShow) return;
    if (escapeHint) escapeHint->SetActive(true);
    isHintShow = true;
    // HideEscapeHint can be called directly and leaves its timer pending. Shown at 0 s, hidden at
    // 1 s and shown again at 2 s, the hint would vanish at 3 s instead of 5 s if the old timer
    // were kept.
    CancelInvoke("HideEscapeHint");
    Invoke("HideEscapeHint", kHintTime);
}

void MissionRescueVehicle::HideEscapeHint() {
    if (escapeHint) escapeHint->SetActive(false);
    isHintShow = false;
}

// An empty clip name in the scene data means silence and is not reported.
void MissionRescueVehicle::Play(const std::string& clip) {
    if (clip.empty()) return;
    if (audioSource)
        audioSource->PlayOneShot(clip);
    else
        spdlog::debug("rescue vehicle '{}' has no audio source for \"{}\"", gameObject().name, clip);
}

}  // namespace Orvane::Missions
