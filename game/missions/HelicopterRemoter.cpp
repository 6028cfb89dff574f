/*
 * Flies the helicopter out in one routine and reports the mission's result at its end. Fly makes
 * it vulnerable, starts the rotors, seats the pilot and starts Flight, which sets speed,
 * tempPosition and tempRotation for each phase and lets FlyToGoal move towards them. Death doesn't
 * report the win itself: it sets IsDestroy, which ends the movement, and Flight then raises the
 * completed or failed event.
 */
#include "game/missions/HelicopterRemoter.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/services/AdsManager.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Rigidbody.h"

namespace Orvane::Mission {

namespace {
// At 6 m/s each second's turn rate is 6 / 5 = 1.2 of the angle left, so the turn is quick at first
// and eases out.
constexpr float kTurnDistance = 5;  // the facing turns at speed / this per second
}

HelicopterRemoter::HelicopterRemoter() { Handles("Death", &HelicopterRemoter::Death); }

void HelicopterRemoter::Describe(platform::Fields& f) {
    f.Field("flySpeed", flySpeed, {.min = 0.1, .doc = "metres per second to the destination"});
    f.Field("takeOffSpeed", takeOffSpeed, {.min = 0.1, .doc = "metres per second climbing"});
    f.Field("takeOffDistance", takeOffDistance, {.min = 0, .doc = "metres climbed before it flies off"});
    f.Field("pilotSeat", pilotSeat);
    f.Field("target", target, {.doc = "where it flies; empty: the escape ends after the climb"});
    f.Field("destroyEffect", destroyEffect, {.doc = "shown when it is shot down"});
    f.Field("animator", animator);
    f.Field("rotors", rotors);
    f.Field("health", health);
}

void HelicopterRemoter::Start() {
    SetRotorSpeed(0);
    if (!health) health = gameObject().GetComponent<ObjectHealth>();
    if (health)
        health->godMode = true;
    else
        spdlog::warn("helicopter '{}' has no ObjectHealth: it cannot be shot down", gameObject().name);
}

void HelicopterRemoter::SetRotorSpeed(float value) {
    rotorSpeed_ = value;
    if (animator) animator->SetSpeed(value);
}

void HelicopterRemoter::Update() {
    if (rotorSpeed_ <= 0) return;
    // At full speed and a frame of 0.02 s this is 360 * 5 * 0.02 = 36 degrees. Multiplying it on
    // the right of the local rotation keeps the spin about the rotor's own axis, however it is
    // tilted.
    const float degrees = 360.0f * kRotorTurnsPerSecond * rotorSpeed_ * world().time().deltaTime;
    for (const auto& rotor : rotors)
        if (rotor)
            rotor->SetLocalRotation(rotor->localRotation() *
                                    glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

void HelicopterRemoter::Fly() {
    // A second call must not restart the climb from the present height, and a wreck must not take
    // off.
    if (IsDestroy || isFlying()) return;
    if (health) health->godMode = false;
    SetRotorSpeed(1);
    if (pilot) {
        if (pilotSeat) {
            pilot->transform().SetParent(pilotSeat.get(), false);
            pilot->transform().SetLocalPosition(glm::vec3(0));
            // glm takes w first, so this is the identity: he faces as the seat does.
            pilot->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
        // Hidden after he is attached, so he rides along unseen.
        pilot->SetActive(false);
    }
    StartRoutine("Flight", Flight());
}

platform::Routine HelicopterRemoter::Flight() {
    speed = takeOffSpeed;
    tempPosition = transform().position() + glm::vec3(0, takeOffDistance, 0);  // world up
    // The goal rotation is the present one, so it doesn't turn while climbing.
    tempRotation = transform().rotation();
    co_await FlyToGoal();
    // Also entered when it was shot down during the climb; FlyToGoal then returns without moving
    // and the result below is still a win.
    if (target) {
        speed = flySpeed;
        tempPosition = target->position();
        tempRotation = platform::math::LookRotation(tempPosition - transform().position(),
                                                    platform::math::kUp, transform().rotation());
        co_await FlyToGoal();
        // One more frame before the verdict, so a hit in the frame of arrival still counts as shot
        // down.
        co_await platform::WaitFrame();
    }
    if (IsDestroy) {
        GameSession::Current().missionCompleted.Raise();
    } else {
        GameSession::Current().missionFailed.Raise();
        AdsManager::CustomEvent("Failed_Enemy_Escape_On_Helicopter");
    }
}

platform::Routine HelicopterRemoter::FlyToGoal() {
    while (!IsDestroy && !platform::math::Approximately(transform().position(), tempPosition)) {
        const float dt = world().time().deltaTime;
        const glm::vec3 from = transform().position();
        const float distance = glm::length(tempPosition - from);
        // A constant speed: the step is speed × dt of what is left, and it lands exactly at the end.
        const float t = distance <= 1e-5f ? 1.0f : dt * speed / distance;
        transform().SetPositionAndRotation(
            platform::math::Lerp(from, tempPosition, t),
            platform::math::Slerp(transform().rotation(), tempRotation, dt * speed / kTurnDistance));
        co_await platform::WaitFrame();
    }
}

void HelicopterRemoter::Death() {
    if (IsDestroy) return;
    IsDestroy = true;
    if (destroyEffect) destroyEffect->SetActive(true);
    if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) {
        // From here physics moves the body and gravity pulls it down, while FlyToGoal stops
        // setting its position.
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    // The delay also keeps the object alive long enough for Flight to see IsDestroy and raise the
    // win.
    world().Destroy(gameObject(), kRemoveDelay);
    spdlog::info("helicopter '{}' is shot down", gameObject().name);
}

}  // namespace Orvane::Mission
