#pragma once
// The instant offer pop-up for an item the player lacks. The offer screen is not in the game yet:
// asking for it raises Requested (the screen will subscribe; tests read it) and says so in the log,
// so the callers (inventory entries, quick slots) already ask at the right moments.
#include "platform/core/Event.h"

namespace Orvane::Inventory {

class Details;

class InstantPurchase {
public:
    static void Show(Details& detail);
    // The offer was asked for this record; one per world.
    static platform::Event<Details*>& Requested();
};

}  // namespace Orvane::Inventory
