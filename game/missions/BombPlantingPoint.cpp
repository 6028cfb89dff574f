/*
 * Passes the player's entries and exits, along with the point itself, to the planting controller;
 * with no controller the contact is dropped with a warning.
 */
#include "game/missions/BombPlantingPoint.h"

#include <spdlog/spdlog.h>

#include "game/missions/BombPlantingController.h"
#include "platform/core/GameObject.h"

namespace Orvane::Bomb {

void BombPlantingPoint::OnPlayerContact(bool entered) {
    if (BombPlantingController* controller = BombPlantingController::Instance())
        controller->ShowBomb(this, entered);
    else
        spdlog::warn("planting point '{}': no bomb planting controller in the scene", gameObject().name);
}

}  // namespace Orvane::Bomb
