#include "game/ai/TDKAI_Brain.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/player/Health.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace {
struct BrainEvents {
    platform::Event<TDKAI_Brain*> spawned, killed;
};
}  // namespace

platform::Event<TDKAI_Brain*>& TDKAI_Brain::Spawned() {
    return platform::CurrentState<BrainEvents>().spawned;
}
platform::Event<TDKAI_Brain*>& TDKAI_Brain::Killed() { return platform::CurrentState<BrainEvents>().killed; }

TDKAI_Brain::TDKAI_Brain() { Handles("Death", &TDKAI_Brain::Death); }

void TDKAI_Brain::OnHurt() {
    if (!isCalled()) Alert();
}

void TDKAI_Brain::Start() {
    if (Health* h = gameObject().GetComponent<Health>()) h->damaged.Add(this, &TDKAI_Brain::OnHurt);
    if (!Orvane::GameSession::Current().hasMission)
        spdlog::debug("enemy '{}' has no running mission to report to", gameObject().name);
    Spawned().Raise(this);
}

void TDKAI_Brain::Death() {
    // Damage can send "Death" more than once (a last shot and a grenade in the same frame).
    if (dead_) return;
    dead_ = true;
    // Reported also when killed before its first frame (a blast on the frame it was spawned), before
    // it announced itself.
    Killed().Raise(this);
    world().Destroy(gameObject(), removeDelay);
}

void TDKAI_Brain::Describe(platform::Fields& f) {
    f.Field("waypoint", waypoint);
    f.Field("waypointParent", waypointParent);
    f.Field("removeDelay", removeDelay, {.min = 0, .doc = "seconds from death to removal"});
}
