#include "MissionOutcome.h"

#include "game/gameplay/GameController.h"
#include "game/ui/GamePlayUI.h"

MissionOutcome CurrentMissionOutcome() {
    auto* controller = Orvane::GameController::Instance();
    if (!controller || !controller->IsGameEnd) return MissionOutcome::Running;
    auto* hud = controller->gameplayUI.get();
    using Type = Orvane::GamePlayUI::Type;
    if (hud && hud->currentType() == Type::MissionComplete) return MissionOutcome::Completed;
    if (hud && hud->currentType() == Type::MissionFail) return MissionOutcome::Failed;
    return MissionOutcome::Running;
}
