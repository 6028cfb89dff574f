#include "game/inventory/InventoryDetail.h"

#include "platform/data/Fields.h"

namespace Orvane::Inventory {

Details* InventoryDetail::getCurrentDetail(Enum::InventoryType type) {
    for (auto& d : ivList)
        if (d.type == type)
            return &d;
    return nullptr;
}

void InventoryDetail::Describe(platform::Fields& f) {
    f.Field("ivList", ivList);
}

}  // namespace Orvane::Inventory
