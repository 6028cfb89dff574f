#pragma once
// Placeholder until the item catalogue is built: one catalogue record, with only what the mission
// pop-ups read (the item kind and its icon).
#include <string>

#include "game/core/Enum.h"

namespace platform {
class Fields;
}

namespace Orvane::Inventory {

class Details {
public:
    void Describe(platform::Fields& f);

    std::string name;
    Enum::InventoryType type = Enum::InventoryType::Revolver;
    std::string ivSprite;  // icon picture name
};

}  // namespace Orvane::Inventory
