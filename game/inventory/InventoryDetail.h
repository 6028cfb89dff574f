#pragma once
// Placeholder until the item catalogue is built: the catalogue asset held by `Generic`, with the one
// look-up every other part uses.
#include <vector>

#include "game/inventory/Details.h"

namespace Orvane::Inventory {

class InventoryDetail {
public:
    // The first record of that kind, or null when the catalogue has none.
    Details* getCurrentDetail(Enum::InventoryType type);

    void Describe(platform::Fields& f);

    std::vector<Details> ivList;
};

}  // namespace Orvane::Inventory
