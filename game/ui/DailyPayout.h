#pragma once
// Pays the daily rewards (spin prizes, day cards): cash through Generic, with the menu's counter
// refreshed, and items by adding to the catalogue record's count. Whatever one call pays lands in
// the same frame, so the store commits it in one transaction with anything the same frame spent.
#include "game/common/Enum.h"

namespace Orvane::DailyPayout {

// Adds `amount` cash; false without a game state.
bool AddCash(int amount);
// Adds `amount` to the count of the record of `type` (Cash pays cash). False, logged, when the
// catalogue has no such record: the grant is skipped.
bool AddItem(Enum::InventoryType type, int amount);
// Marks the record of `type` purchased (which also adds its pick amount); false without the record.
bool Buy(Enum::InventoryType type);

}  // namespace Orvane::DailyPayout
