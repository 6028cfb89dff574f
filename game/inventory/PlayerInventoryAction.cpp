#include "game/inventory/PlayerInventoryAction.h"

#include "game/gameplay/GameController.h"

namespace Orvane::Inventory {

void PlayerInventoryAction::OnEnable() {
    if (GameController* gc = GameController::Instance()) gc->ivAction = this;
}

}  // namespace Orvane::Inventory
