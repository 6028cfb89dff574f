#include "game/ui/GoingToDie.h"

#include "game/gameplay/GameController.h"

namespace Orvane {

void GoingToDie::OnEnable() {
    ++timesOpened_;
    if (GameController* gc = GameController::Instance()) gc->IsAlertEnemy = false;
}

}  // namespace Orvane
