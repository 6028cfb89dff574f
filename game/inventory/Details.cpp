#include "game/inventory/Details.h"

#include "platform/data/Fields.h"

namespace Orvane::Inventory {

void Details::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("type", type);
    f.Field("ivSprite", ivSprite);
}

}  // namespace Orvane::Inventory
