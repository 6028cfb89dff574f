#include "game/inventory/InventorySystem.h"

#include <spdlog/spdlog.h>

#include "platform/core/Instance.h"

namespace Orvane::Inventory {

InventorySystem* InventorySystem::Instance() { return platform::Instance<InventorySystem>::Get(); }

void InventorySystem::PurchaseRequired() {
    ++purchaseChecks_;
    spdlog::info("inventory: checking the mission's required weapon");
}

}  // namespace Orvane::Inventory
