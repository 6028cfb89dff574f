/*
 * Runs a man along a list of legs and decides what he is at each moment: invulnerable, killable,
 * boarding or dead. Start makes him invulnerable and calls NextWay, which takes the first leg and
 * starts the Legs routine; that routine then takes the later legs itself. routeIndex ties the
 * steps together, since reaching the size of the list marks the last leg and, once that leg is
 * over, the boarding. Death stops the routines and wins the mission, while HelicopterEscape hands
 * him to the helicopter, whose flight decides the outcome.
 */
#include "game/missions/EnemyEscape.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include <fmt/format.h>

#include "game/core/GameSession.h"
#include "game/core/ScreenFader.h"
#include "game/missions/HelicopterRemoter.h"
#include "game/ui/GamePlayUI.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace Orvane::Mission {

namespace {
constexpr float kPlanDelay = 0.1f;
// Slack on top of the agent's stopping distance: with a stopping distance of 0.5 a leg counts as
// finished below 0.7.
constexpr float kArrivalMargin = 0.2f;
constexpr float kLegSpeed = 2.0f;  // metres per second at Horizontal 1
}  // namespace

void EnemyEscape::Route::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("movementType", movementType);
    f.Field("target", target);
    f.Field("waitType", waitType, {.doc = "pose at the end of the leg"});
    f.Field("time", time, {.min = 0, .doc = "seconds waited at the end of the leg"});
}

EnemyEscape::EnemyEscape() { Handles("Death", &EnemyEscape::Death); }

void EnemyEscape::Describe(platform::Fields& f) {
    f.Field("routes", routes, {.doc = "the escape, leg by leg; he can be hurt only on the last"});
    f.Field("anim", anim);
    f.Field("agent", agent);
    f.Field("outLines", outLines);
    f.Field("health", health);
    f.Field("_Canvas", _Canvas, {.doc = "overhead marker, turned to the player"});
    f.Field("distanceText", distanceText, {.doc = "metres left to the end of the route"});
    f.Field("helicopter", helicopter);
    f.Field("DemoCamera", DemoCamera, {.doc = "optional camera cut to when he boards"});
}

void EnemyEscape::Start() {
    if (!health) health = gameObject().GetComponent<ObjectHealth>();
    if (!agent) agent = gameObject().GetComponent<platform::NavMeshAgent>();
    if (!anim) anim = gameObject().GetComponentInChildren<platform::Animator>(true);
    IsDanger = false;
    IsEscaped = false;
    if (health)
        health->godMode = true;
    else
        spdlog::warn("escaping enemy '{}' has no ObjectHealth: he cannot be killed", gameObject().name);
    // The distance on the marker is measured to the last leg's target from the outset, not to the
    // current stop.
    targetPoint = routes.empty() ? platform::Ref<platform::Transform>() : routes.back().target;
    mainPlayer = GameSession::Current().mainPlayer;
    // Comes last because it needs the agent and animator found above. With an empty route list it
    // boards him at once.
    NextWay();
}

// He may be destroyed while the fade is still on its way to the switch; the shared event must not
// go on calling him.
void EnemyEscape::OnDestroy() { ScreenFader::Switch().Remove(this, &EnemyEscape::OnFaderSwitch); }

// Callers must check that a leg is left, as the index is used unchecked. Afterwards routeIndex is
// one past the current leg, so it also serves as the leg's number counted from 1. With three legs,
// taking the third makes it 3, equal to the size, and he becomes vulnerable.
void EnemyEscape::TakeNextRoute() {
    currentRoute = routes[static_cast<size_t>(routeIndex)];
    routeIndex += 1;
    IsDanger = routeIndex == static_cast<int>(routes.size());
    if (IsDanger) {
        if (health) health->godMode = false;
        DestroyOutLines();
    }
}

void EnemyEscape::NextWay() {
    if (dead_) return;
    if (routeIndex >= static_cast<int>(routes.size())) {
        HelicopterEscape();
        return;
    }
    TakeNextRoute();
    StartRoutine("Legs", Legs());
}

// One routine runs every leg in turn, so a leg never replaces the routine it is running in.
platform::Routine EnemyEscape::Legs() {
    while (true) {
        if (!agent || !currentRoute.target) {
            spdlog::warn("escaping enemy '{}': leg {} has no {}", gameObject().name, routeIndex,
                         agent ? "target" : "navigation agent");
            co_return;
        }
        // Undoes the Stop made at the end of the previous leg.
        agent->Resume();
        agent->SetDestination(currentRoute.target->position());
        // Gives the agent time to plan the path; remainingDistance read straight away could end
        // the leg before it began.
        co_await platform::Wait(kPlanDelay);
        IsCover = false;
        // ApplyPose uses this value for both the animation and the pace: running gives 2 and so 4
        // m/s, walking and crouching give 1 and so 2 m/s.
        horizontalSpeed = currentRoute.movementType == MovementType::Run ? 2.0f : 1.0f;
        IsCrouch = currentRoute.movementType == MovementType::Crouch;
        ApplyPose();
        // The agent is tested again every frame because it may vanish while the routine is
        // suspended.
        while (agent && agent->remainingDistance() >= agent->stoppingDistance + kArrivalMargin) {
            ShowDistance();
            co_await platform::WaitFrame();
        }
        if (!agent) co_return;
        agent->Stop();
        // Zero stops the walk animation and, through ApplyPose, the agent's speed; the next leg
        // sets both again.
        horizontalSpeed = 0;
        IsCrouch = currentRoute.waitType == WaitType::Crouch;
        IsCover = currentRoute.waitType == WaitType::Cover;
        ApplyPose();
        // The wait applies after the last leg too, so he can still be killed at the final stop
        // before he boards.
        if (currentRoute.time > 0) co_await platform::Wait(currentRoute.time);
        if (routeIndex >= static_cast<int>(routes.size())) {
            HelicopterEscape();
            co_return;
        }
        TakeNextRoute();
    }
}

void EnemyEscape::ApplyPose() {
    if (anim) {
        anim->SetFloat("Horizontal", horizontalSpeed);
        anim->SetBool("Crouch", IsCrouch);
        anim->SetBool("Cover", IsCover);
    }
    if (agent) agent->speed = horizontalSpeed * kLegSpeed;
}

void EnemyEscape::ShowDistance() {
    if (targetPoint) {
        // A straight line, not the length of the path. It is rounded to whole metres and padded to
        // two digits: 7.6 shows as "08", 123.4 as "123".
        tempDistance = glm::length(targetPoint->position() - transform().position());
        distanceShown_ = fmt::format("{:02d}", static_cast<long>(std::lround(tempDistance)));
        if (distanceText) distanceText->SetText(distanceShown_);
    }
    // The player may not have existed at Start, so the lookup is repeated until it succeeds.
    if (!mainPlayer) mainPlayer = GameSession::Current().mainPlayer;
    if (_Canvas && mainPlayer) {
        glm::vec3 look = mainPlayer->transform().position();
        // Aiming at the marker's own height turns it about the vertical only, so it doesn't tilt.
        // Directly above or below the player no direction is left, and the turn is skipped.
        look.y = _Canvas->position().y;
        if (glm::length(look - _Canvas->position()) > 1e-4f) _Canvas->LookAt(look);
    }
}

void EnemyEscape::DestroyOutLines() {
    for (const auto& outline : outLines)
        if (outline) world().Destroy(*outline);
    outLines.clear();
}

void EnemyEscape::HelicopterEscape() {
    if (IsEscaped) return;
    IsEscaped = true;
    // Switched off before the helicopter takes him, so that navigation no longer moves him while
    // he is attached to the seat.
    if (agent) agent->SetEnabled(false);
    if (DemoCamera) {
        ScreenFader* fader = ScreenFader::Instance();
        if (fader) {
            // Subscribed before the fade starts, so the switch can't be missed. Without a fader
            // the cameras change immediately.
            ScreenFader::Switch().Add(this, &EnemyEscape::OnFaderSwitch);
            fader->Fade(0);
        } else {
            OnFaderSwitch();
        }
    } else if (GamePlayUI* ui = GamePlayUI::Current()) {
        ui->ShowMessage("Destroy Helicopter", "Destroy Helicopter with Rocket Launcher", false);
    }
    spdlog::info("escaping enemy '{}' boards the helicopter", gameObject().name);
    // Boarding hides him, which ends the routine he boarded from: this comes last.
    if (helicopter) {
        // Must be set before Fly, which reads it to seat and hide him.
        helicopter->pilot = &gameObject();
        helicopter->Fly();
    } else {
        spdlog::warn("escaping enemy '{}' has no helicopter to board", gameObject().name);
    }
}

void EnemyEscape::OnFaderSwitch() {
    // Listens for one switch only; later fades belong to others and must not change the cameras
    // again.
    ScreenFader::Switch().Remove(this, &EnemyEscape::OnFaderSwitch);
    // The main camera stays on if it is the demo camera itself.
    if (platform::Camera* main = platform::Camera::Main(world()))
        if (&main->gameObject() != DemoCamera.get()) main->gameObject().SetActive(false);
    if (DemoCamera) DemoCamera->SetActive(true);
}

void EnemyEscape::Death() {
    if (dead_) return;
    // Set before anything else, so that a repeated call does nothing and NextWay starts no further
    // leg.
    dead_ = true;
    // A dead man runs no further: no leg, no boarding.
    StopAllRoutines();
    if (anim) anim->SetTrigger("Die");
    if (agent) {
        agent->Stop();
        agent->speed = 0;
    }
    GameSession::Current().missionCompleted.Raise();
}

}  // namespace Orvane::Mission
