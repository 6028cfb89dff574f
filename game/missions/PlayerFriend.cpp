/*
 * Walks an ally along its route, one leg per wave. While enabled it listens to WaveStarting;
 * NextWay copies the matching route into currentRoute and starts the Leg routine. Leg sends the
 * agent off, waits for it to arrive and writes horizontalSpeed, IsCrouch and IsCover, which
 * ApplyPose hands to the animator and the agent. Health gates it all: once it is used up, further
 * waves and further damage are ignored.
 */
#include "game/missions/PlayerFriend.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/missions/MissionHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/nav/NavMeshAgent.h"

namespace Orvane::Mission {

namespace {
constexpr float kPlanDelay = 0.1f;
constexpr float kArrivalMargin = 0.2f;
}  // namespace

void PlayerFriend::Route::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("target", target);
    f.Field("movementType", movementType);
    f.Field("waitType", waitType, {.doc = "pose at the end of the leg"});
}

PlayerFriend::PlayerFriend() { Handles("TakeDamage", &PlayerFriend::TakeDamage); }

void PlayerFriend::Describe(platform::Fields& f) {
    f.Field("routes", routes, {.doc = "leg i is walked when wave i starts"});
    f.Field("moveSpeed", moveSpeed, {.min = 0, .doc = "metres per second walking; running is twice this"});
    f.Field("anim", anim);
    f.Field("agent", agent);
    f.Field("outLines", outLines);
    f.Field("Health", Health, {.min = 0});
    f.Field("_Canvas", _Canvas, {.doc = "overhead marker, turned to the player while it moves"});
}

void PlayerFriend::Awake() {
    if (!agent) agent = gameObject().GetComponent<platform::NavMeshAgent>();
    if (!anim) anim = gameObject().GetComponentInChildren<platform::Animator>(true);
    // Empty routes leave this reference unset, since back() must not be called on an empty vector.
    targetPoint = routes.empty() ? platform::Ref<platform::Transform>() : routes.back().target;
}

void PlayerFriend::Start() {
    if (!mainPlayer) mainPlayer = GameSession::Current().mainPlayer;
}

void PlayerFriend::OnEnable() { Missions::MissionHandler::WaveStarting().Add(this, &PlayerFriend::NextWay); }

// WaveStarting is reached through a static call and does not belong to this object, so the handler
// added in OnEnable has to be removed here or it would still be called while disabled.
void PlayerFriend::OnDisable() {
    Missions::MissionHandler::WaveStarting().Remove(this, &PlayerFriend::NextWay);
}

void PlayerFriend::NextWay(int index) {
    // A fallen friend stays where it fell.
    if (Health <= 0) return;
    routeIndex = index;
    // A wave beyond the routes does not stop the leg in progress. Otherwise routeIndex ends one
    // past the leg started: wave 0 leaves it at 1.
    if (routeIndex < 0 || routeIndex >= static_cast<int>(routes.size())) return;
    currentRoute = routes[static_cast<size_t>(routeIndex)];
    StartRoutine("Leg", Leg());
    routeIndex += 1;
}

platform::Routine PlayerFriend::Leg() {
    if (!agent || !currentRoute.target) {
        spdlog::warn("friend '{}': leg {} has no {}", gameObject().name, routeIndex,
                     agent ? "target" : "navigation agent");
        co_return;
    }
    agent->Resume();
    agent->SetDestination(currentRoute.target->position());
    // The loop below trusts remainingDistance, so the agent first gets a moment to plan; a
    // distance read too early could pass for an arrival.
    co_await platform::Wait(kPlanDelay);
    IsCover = false;
    // With the default moveSpeed of 2 this gives 4 m/s for running and 2 m/s for walking and
    // crouching.
    horizontalSpeed = currentRoute.movementType == MovementType::Run ? 2.0f : 1.0f;
    IsCrouch = currentRoute.movementType == MovementType::Crouch;
    ApplyPose();
    // A stopping distance of 0.5 ends the leg below 0.7 m. The agent is tested again after each
    // wait because it may be gone by then.
    while (agent && agent->remainingDistance() >= agent->stoppingDistance + kArrivalMargin) {
        FaceMarkerToPlayer();
        co_await platform::WaitFrame();
    }
    if (!agent) co_return;
    agent->Stop();
    horizontalSpeed = 0;
    IsCrouch = currentRoute.waitType == WaitType::Crouch;
    IsCover = currentRoute.waitType == WaitType::Cover;
    ApplyPose();
}

// One number drives both the animation and the agent, so a waiting pose, with horizontalSpeed 0,
// also sets the agent's speed to 0.
void PlayerFriend::ApplyPose() {
    if (anim) {
        anim->SetFloat("Horizontal", horizontalSpeed);
        anim->SetBool("Crouch", IsCrouch);
        anim->SetBool("Cover", IsCover);
    }
    if (agent) agent->speed = horizontalSpeed * moveSpeed;
}

void PlayerFriend::FaceMarkerToPlayer() {
    if (!mainPlayer) mainPlayer = GameSession::Current().mainPlayer;
    if (!_Canvas || !mainPlayer) return;
    glm::vec3 look = mainPlayer->transform().position();
    look.y = _Canvas->position().y;  // it only turns about the vertical
    tempDistance = glm::length(look - _Canvas->position());
    // With the player straight above or below the marker there is no direction to look in, so it
    // keeps its last one.
    if (tempDistance > 1e-4f) _Canvas->LookAt(look);
}

void PlayerFriend::TakeDamage(float damage) {
    // Keeps "Die" from being triggered twice: hits of 60, 60 and 60 on 100 health leave 40, then
    // -20, and the third is ignored.
    if (Health <= 0) return;
    Health -= damage;
    if (Health > 0) return;
    if (anim) anim->SetTrigger("Die");
    // The leg has to end here, or on arrival it would set its waiting pose over the fall.
    StopRoutine("Leg");
    if (agent) {
        agent->Stop();
        agent->speed = 0;
    }
    spdlog::info("friend '{}' is down", gameObject().name);
}

void PlayerFriend::DestroyOutLines() {
    for (const auto& outline : outLines)
        if (outline) world().Destroy(*outline);
    // Clearing the list makes a second call do nothing.
    outLines.clear();
}

}  // namespace Orvane::Mission
