#include "game/inventory/InstantPurchase.h"

#include <spdlog/spdlog.h>

#include "game/inventory/Details.h"

namespace Orvane::Inventory {

void InstantPurchase::Show(Details& detail) {
    spdlog::debug("instant offer for \"{}\" asked for; the game has no offer screen yet", detail.name);
}

}  // namespace Orvane::Inventory
