#pragma once
// The instant offer pop-up for an item the player lacks. The offer screen is not in the game yet:
// asking for it only says so in the log, so the callers (inventory entries, quick slots) already
// ask it at the right moments.
namespace Orvane::Inventory {

class Details;

class InstantPurchase {
public:
    static void Show(Details& detail);
};

}  // namespace Orvane::Inventory
