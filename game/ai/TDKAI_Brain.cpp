#include "game/ai/TDKAI_Brain.h"

#include <spdlog/spdlog.h>

#include "game/gameplay/GameController.h"
#include "game/missions/MissionHandler.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

TDKAI_Brain::TDKAI_Brain() { Handles("Death", &TDKAI_Brain::Death); }

void TDKAI_Brain::Start() {
    auto* gc = Orvane::GameController::Instance();
    if (gc && gc->missionHandler) {
        handler_ = gc->missionHandler;
        handler_->AddEnemy(this);
    } else {
        spdlog::debug("enemy '{}' has no running mission to report to", gameObject().name);
    }
}

void TDKAI_Brain::Death() {
    // Damage can send "Death" more than once (a last shot and a grenade in the same frame).
    if (dead_) return;
    dead_ = true;
    if (!handler_) {
        // Killed before its first frame (a blast on the frame it was spawned): it has not registered yet.
        if (auto* gc = Orvane::GameController::Instance()) handler_ = gc->missionHandler;
    }
    if (handler_) handler_->EnemyKilled();
    world().Destroy(gameObject(), removeDelay);
}

void TDKAI_Brain::Describe(platform::Fields& f) {
    f.Field("waypoint", waypoint);
    f.Field("waypointParent", waypointParent);
    f.Field("removeDelay", removeDelay, {.min = 0, .doc = "seconds from death to removal"});
}
