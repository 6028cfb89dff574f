#include "game/inventory/InstantPurchase.h"

#include <spdlog/spdlog.h>

#include "game/inventory/Details.h"
#include "platform/core/World.h"

namespace Orvane::Inventory {

namespace {
struct OfferEvents {
    platform::Event<Details*> requested;
};
}  // namespace

platform::Event<Details*>& InstantPurchase::Requested() {
    return platform::CurrentState<OfferEvents>().requested;
}

void InstantPurchase::Show(Details& detail) {
    if (Requested().HasSubscribers())
        Requested().Raise(&detail);
    else
        spdlog::debug("instant offer for \"{}\" asked for; the game has no offer screen yet", detail.name);
}

}  // namespace Orvane::Inventory
