#include "HeadlessBot.h"

#include <spdlog/spdlog.h>

#include "MissionOutcome.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/gameplay/GameController.h"
#include "game/missions/MissionHandler.h"
#include "platform/core/World.h"

void HeadlessBot::Update() {
    auto* controller = Orvane::GameController::Instance();
    if (!controller || finished_) return;
    float dt = world().time().deltaTime;
    if (!started_) {
        started_ = true;
        controller->StartGame();
    }
    if (controller->IsGameEnd) {
        const MissionOutcome outcome = CurrentMissionOutcome();
        if (outcome != MissionOutcome::Running) {
            finished_ = true;
            succeeded_ = outcome == MissionOutcome::Completed;
        }
        return;
    }
    auto* handler = controller->missionHandler.get();
    if (handler && handler->indicator && handler->indicator->activeInHierarchy()) {
        onMarker_ += dt;
        if (onMarker_ >= markerWalk) {
            onMarker_ = 0;
            handler->ReachedOnPoint();
        }
    } else {
        onMarker_ = 0;
    }
    sinceKill_ += dt;
    if (sinceKill_ < interval) return;
    for (TDKAI_Brain* enemy : world().FindObjectsOfType<TDKAI_Brain>()) {
        if (enemy->IsDead()) continue;
        sinceKill_ = 0;
        enemy->gameObject().SendMessage("Death");
        return;
    }
}
