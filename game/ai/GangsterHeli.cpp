/*
 * Flies the helicopter by named routines, while Update only turns the rotors. Approach brings it
 * to the hover point, slides the doors open and lets the gunner fire; his Die event, or finding
 * him dead on arrival, leads through EndTarget to Retreat, which shuts the doors, flies out and
 * switches the object off. Death breaks into either flight and hands the body to physics. Two
 * flags tie this together: down_ bars a new flight once it is shot down, and subscribed_ records
 * whether the Die handler is attached.
 */
#include "game/ai/GangsterHeli.h"

#include <spdlog/spdlog.h>

#include <glm/geometric.hpp>

#include "game/ai/GangsterGunner.h"
#include "game/core/GameSession.h"
#include "game/ui/OffScreenIndicatorPoint.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Rigidbody.h"

namespace math = platform::math;

namespace {
constexpr float kArrived = 1;  // metres
}

GangsterHeli::GangsterHeli() { Handles("Death", &GangsterHeli::Death); }

void GangsterHeli::OnEnable() {
    if (!down_) Attack();
}

void GangsterHeli::Attack() {
    if (down_) return;
    StartRoutine("Approach", Approach());
}

void GangsterHeli::Update() {
    const float dt = world().time().deltaTime;
    // The rotors keep turning while it falls, slower as it goes.
    const float spin = rotorSpeed * dt * (down_ ? 0.35f : 1.0f);
    if (wings) wings->transform().Rotate(glm::vec3(0, spin, 0));
    if (tailRotor) tailRotor->transform().Rotate(glm::vec3(spin, 0, 0));
}

bool GangsterHeli::FlyTowards(const glm::vec3& point, float dt) {
    platform::Transform& t = transform();
    const float d = glm::distance(t.position(), point);
    // Arrival is tested first: the step below divides by the distance.
    if (d < kArrived) return true;
    // Dividing by the distance keeps the speed constant: at 10 m/s and a 0.02 s frame the share is
    // 0.004 with 50 m to go and 0.1 with 2 m to go, a step of 0.2 m both times.
    t.SetPosition(math::Lerp(t.position(), point, dt * speed / d));
    return false;
}

platform::Routine GangsterHeli::Approach() {
    if (!targetPoint) {
        spdlog::warn("GangsterHeli '{}': no hover point; it stays where it is", gameObject().name);
        co_return;
    }
    while (true) {
        platform::Transform& t = transform();
        const glm::vec3 goal = targetPoint->position();
        const float d = glm::distance(t.position(), goal);
        const float dt = world().time().deltaTime;
        if (d < kArrived) break;
        if (d >= rotationDistance) {
            glm::vec3 towards = goal - t.position();
            towards.y = 0;
            // Straight above or below the point nothing is left of the flattened direction, so the
            // old facing is kept.
            if (glm::length(towards) > 1e-4f) t.SetRotation(math::LookRotation(towards));
        } else {
            // The share of the turn grows as the distance shrinks: at 10 m/s and 0.02 s it is 0.04
            // at 5 m and 0.2 at 1 m.
            t.SetRotation(math::Slerp(t.rotation(), targetPoint->rotation(), dt * speed / d));
        }
        FlyTowards(goal, dt);
        co_await platform::WaitFrame();
    }
    if (IsDestroy) co_return;
    // A gunner shot on the way in: nobody to open the doors for, so it turns back at once.
    if (!gunner || gunner->isDead()) {
        EndTarget();
        co_return;
    }
    // Subscribed before the wait below, so a gunner killed while the doors are still sliding also
    // sends the helicopter away.
    gunner->Die.Add(this, &GangsterHeli::EndTarget);
    subscribed_ = true;
    StartRoutine("Doors", SlideDoors(kDoorsOpenZ));
    doorsOpen_ = true;
    // Shorter than kDoorsTime, so he opens fire with the doors about three quarters open.
    co_await platform::Wait(0.3f);
    if (gunner) gunner->Attack(true);
}

platform::Routine GangsterHeli::SlideDoors(float z) {
    if (!doors) co_return;
    platform::Transform& d = doors->transform();
    const glm::vec3 from = d.localPosition();
    const glm::vec3 to(0, 0, z);
    float t = 0;
    while (t < kDoorsTime) {
        co_await platform::WaitFrame();
        t += world().time().deltaTime;
        d.SetLocalPosition(math::Lerp(from, to, t / kDoorsTime));
    }
}

void GangsterHeli::EndTarget() {
    if (subscribed_ && gunner) gunner->Die.Remove(this, &GangsterHeli::EndTarget);
    subscribed_ = false;
    if (down_) return;
    StartRoutine("Retreat", Retreat());
}

platform::Routine GangsterHeli::Retreat() {
    co_await platform::Wait(1.0f);
    // Fixed once, before it moves: worked out anew each frame, the exit would stay 100 m ahead and
    // never be reached.
    const glm::vec3 exit = transform().position() + transform().forward() * kExitDistance;
    StartRoutine("Doors", SlideDoors(0));
    doorsOpen_ = false;
    co_await platform::Wait(1.0f);
    while (!FlyTowards(exit, world().time().deltaTime)) co_await platform::WaitFrame();
    gameObject().SetActive(false);
}

void GangsterHeli::Death() {
    if (down_) return;
    // Set before the gunner is killed below; with the handler removed too, his Die event cannot
    // start a Retreat for a falling helicopter.
    down_ = true;
    if (subscribed_ && gunner) gunner->Die.Remove(this, &GangsterHeli::EndTarget);
    subscribed_ = false;
    // In flight both routines set the position every frame and would fight the rigid body's fall.
    StopRoutine("Approach");
    StopRoutine("Retreat");
    // Whoever was aboard goes down with it: his kill first, then the helicopter's.
    if (gunner && !gunner->isDead()) gunner->Death();
    if (destroyEffect) destroyEffect->SetActive(true);
    // A wreck is no longer worth an arrow at the screen edge.
    for (auto* point : gameObject().GetComponentsInChildren<Orvane::OffScreenIndicatorPoint>(true))
        world().Destroy(*point);
    platform::Rigidbody* body = gameObject().GetComponent<platform::Rigidbody>();
    if (!body) body = &gameObject().AddComponent<platform::Rigidbody>();
    body->SetKinematic(false);
    body->SetUseGravity(true);
    Orvane::GameSession::Current().enemyKilled.Raise();
    world().Destroy(gameObject(), kRemoveDelay);
}

void GangsterHeli::Describe(platform::Fields& f) {
    f.Field("IsDestroy", IsDestroy, {.doc = "skip the attack: fly in and hover"});
    f.Field("speed", speed, {.min = 0, .doc = "m/s"});
    f.Field("rotationDistance", rotationDistance, {.min = 0, .doc = "metres from the point where it turns"});
    f.Field("targetPoint", targetPoint, {.doc = "hover point and facing; set by the mission"});
    f.Field("wings", wings, {.doc = "main rotor"});
    f.Field("tailRotor", tailRotor);
    f.Field("doors", doors, {.doc = "slide open along local z"});
    f.Field("destroyEffect", destroyEffect, {.doc = "shown when shot down"});
    f.Field("gunner", gunner);
    f.Field("rotorSpeed", rotorSpeed, {.doc = "degrees per second"});
}
