#pragma once
// Placeholder until the gameplay inventory is built: the scene's inventory singleton, with the check
// at mission start that the mission's required weapon is at hand.
#include "platform/core/Component.h"

namespace Orvane::Inventory {

class InventorySystem : public platform::Component {
public:
    static InventorySystem* Instance();
    void PurchaseRequired();
    int purchaseChecks() const { return purchaseChecks_; }

private:
    int purchaseChecks_ = 0;
};

}  // namespace Orvane::Inventory
