#pragma once
// The upgrade rows of the menu's free-item pop-up: the pop-up sits below the store, so this, on the
// same object, hands it the drawing of the offered record's tracks. One row per track, in the
// catalogue's order; rows beyond the record's tracks hide, and all hide for a record without any.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Orvane::Inventory {

class Details;
class InventoryUpgrade;

class ClaimUpgradeRows : public platform::Component {
public:
    void Awake() override;
    void Describe(platform::Fields& f) override;
    void Draw(Details* record);

    std::vector<platform::Ref<InventoryUpgrade>> rows;
};

}  // namespace Orvane::Inventory
