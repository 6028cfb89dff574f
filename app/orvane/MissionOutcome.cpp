#include "MissionOutcome.h"

#include "game/gameplay/GameController.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/MissionCompleted.h"

MissionOutcome CurrentMissionOutcome() {
    auto* controller = Orvane::GameController::Instance();
    if (!controller || !controller->IsGameEnd) return MissionOutcome::Running;
    auto* hud = controller->gameplayUI.get();
    using Type = Orvane::GamePlayUI::Type;
    // Won counts once the reward is paid: the store commits it at the end of that same frame.
    if (hud && hud->currentType() == Type::MissionComplete &&
        Orvane::GamePlay::MissionCompleted::RewardPaid(controller->world()))
        return MissionOutcome::Completed;
    if (hud && hud->currentType() == Type::MissionFail) return MissionOutcome::Failed;
    return MissionOutcome::Running;
}
