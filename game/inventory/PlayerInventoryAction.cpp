#include "game/inventory/PlayerInventoryAction.h"

#include <spdlog/spdlog.h>

#include "game/inventory/InventorySystem.h"
#include "platform/core/World.h"

namespace Orvane::Inventory {

namespace {
struct ActionEvents {
    platform::Event<PlayerInventoryAction*> registering;
};
}  // namespace

platform::Event<PlayerInventoryAction*>& PlayerInventoryAction::Registering() {
    return platform::CurrentState<ActionEvents>().registering;
}

void PlayerInventoryAction::OnEnable() {
    InventorySystem::ItemUse().Add(this, &PlayerInventoryAction::InventoryAction);
    Registering().Raise(this);
}

void PlayerInventoryAction::OnDisable() {
    InventorySystem::ItemUse().Remove(this, &PlayerInventoryAction::InventoryAction);
}

void PlayerInventoryAction::InventoryAction(Enum::InventoryType type, float amout) {
    const int value = static_cast<int>(type);
    if (value < 0 || value > 14) return;
    if (weaponAction)
        weaponAction(value, amout);
    else
        spdlog::debug("PlayerInventoryAction: no weapons linked; {} not drawn", value);
}

}  // namespace Orvane::Inventory
