/*
 * Drives the van to its stop point in one routine, Approach, which polls the navigation agent each
 * frame for the distance left and acts on it: first turning the van into place, then letting the
 * riders out, then parking. The agent and the obstacle take turns, the agent enabled for the drive
 * and the obstacle once parked. IsAttacker is never cleared, so the riders are released once
 * however often the drive is started.
 */
#include "game/ai/GangsterVan.h"

#include <spdlog/spdlog.h>

#include "game/ai/GangsterAttack.h"
#include "game/ai/GangsterGunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"

namespace math = platform::math;

void GangsterVan::OnEnable() {
    // Switching a parked van off and on leaves it parked; a direct call to Attack does drive it
    // again.
    if (!parked_) Attack();
}

void GangsterVan::Attack() {
    if (!agent) agent = gameObject().GetComponent<platform::NavMeshAgent>();
    if (!agentObstacle) agentObstacle = gameObject().GetComponent<platform::NavMeshObstacle>();
    if (agent) agent->speed = speed;
    StartRoutine("Approach", Approach());
}

platform::Routine GangsterVan::Approach() {
    if (!agent || !targetPoint) {
        spdlog::warn("GangsterVan '{}': no {}; it stays where it is", gameObject().name,
                     agent ? "stop point" : "navigation agent");
        co_return;
    }
    parked_ = false;
    if (agentObstacle) agentObstacle->SetEnabled(false);
    agent->SetEnabled(true);
    // Undoes the false that an earlier drive leaves behind in its last metres.
    agent->updateRotation = true;
    agent->SetDestination(targetPoint->position());
    while (true) {
        co_await platform::WaitFrame();
        if (!agent || !targetPoint) co_return;
        if (!agent->hasPath()) {
            // Woken before the mesh was there (or the plan failed): ask again.
            if (!agent->pathPending()) agent->SetDestination(targetPoint->position());
            continue;
        }
        const float remaining = agent->remainingDistance();
        const float stop = agent->stoppingDistance;
        // With a stopping distance of 0.5 and the default rotationDistance of 5, the van turns
        // itself below 5.5 m, releases the riders below 2 m and parks below 1 m.
        if (remaining < stop + kArrivalSlack) break;
        if (remaining < stop + rotationDistance) {
            const float dt = world().time().deltaTime;
            transform().SetRotation(
                math::Slerp(transform().rotation(), targetPoint->rotation(), dt * speed / remaining));
            // From here the routine owns the facing; the agent would otherwise turn the van back
            // along its path.
            agent->updateRotation = false;
            if (remaining + stop < kReleaseWithin) ReleaseRiders();
        }
    }
    agent->SetEnabled(false);
    if (agentObstacle) agentObstacle->SetEnabled(true);
    parked_ = true;
}

void GangsterVan::ReleaseRiders() {
    // Approach calls this on every frame of the last stretch, and only the first call may act.
    if (IsAttacker) return;
    IsAttacker = true;
    if (slidingDoor) StartRoutine("Door", SlideDoor());
    for (auto& rider : attackers)
        if (rider) rider->Attack();
    if (gunner) gunner->Attack(true);
}

platform::Routine GangsterVan::SlideDoor() {
    constexpr float kDoorTime = 0.4f;
    platform::Transform& door = slidingDoor->transform();
    const glm::vec3 from = door.localPosition();
    // Measured from where the door stands, so a second run would push it another doorTravel along;
    // the guard in ReleaseRiders prevents that.
    const glm::vec3 to = from - glm::vec3(0, 0, doorTravel);
    float t = 0;
    while (t < kDoorTime && slidingDoor) {
        co_await platform::WaitFrame();
        t += world().time().deltaTime;
        door.SetLocalPosition(math::Lerp(from, to, t / kDoorTime));
    }
}

void GangsterVan::Describe(platform::Fields& f) {
    f.Field("speed", speed, {.min = 0, .doc = "m/s"});
    f.Field("rotationDistance", rotationDistance, {.min = 0});
    f.Field("targetPoint", targetPoint, {.doc = "stop point and its facing; set by the mission"});
    f.Field("agent", agent);
    f.Field("agentObstacle", agentObstacle);
    f.Field("attackers", attackers, {.doc = "the riders"});
    f.Field("gunner", gunner);
    f.Field("slidingDoor", slidingDoor, {.doc = "slides back as the riders jump out"});
    f.Field("doorTravel", doorTravel, {.min = 0, .doc = "metres"});
}
