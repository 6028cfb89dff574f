/*
 * Pays cash through Generic::SetCash, which takes a change rather than a new balance, and items
 * straight into the current catalogue record. Item calls look the record up through one shared
 * helper that logs a miss, so a false result means nothing was granted. Cash given to AddItem goes
 * to AddCash before any lookup.
 */
#include "game/ui/DailyPayout.h"

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/ui/MainMenuController.h"
#include "platform/data/EnumTable.h"

namespace Orvane::DailyPayout {

namespace {
// Null when the game state, its catalogue or the record is absent; all three give the same
// warning.
Inventory::Details* Record(Enum::InventoryType type) {
    Generic* g = Generic::Instance();
    Inventory::Details* d = g && g->ivDetail ? g->ivDetail->getCurrentDetail(type) : nullptr;
    if (!d)
        spdlog::warn("daily reward: the catalogue has no {} record; nothing granted",
                     platform::EnumName(type));
    return d;
}
}  // namespace

bool AddCash(int amount) {
    Generic* g = Generic::Instance();
    if (!g) {
        spdlog::warn("daily reward: no game state; {} cash not paid", amount);
        return false;
    }
    g->SetCash(amount);
    // The payment stands even where no menu exists to show it.
    if (MainMenuController* menu = MainMenuController::Instance()) menu->updateDollarsText();
    return true;
}

bool AddItem(Enum::InventoryType type, int amount) {
    if (type == Enum::InventoryType::Cash) return AddCash(amount);
    Inventory::Details* d = Record(type);
    if (!d) return false;
    d->amount += static_cast<float>(amount);
    return true;
}

bool Buy(Enum::InventoryType type) {
    Inventory::Details* d = Record(type);
    if (!d) return false;
    d->Purchased();
    return true;
}

}  // namespace Orvane::DailyPayout
