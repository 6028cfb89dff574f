/*
 * Connects the pop-up's claim component to the upgrade rows: Awake installs a callback in its
 * link, and a call to it redraws the rows from the record passed in.
 */
#include "game/store/ClaimUpgradeRows.h"

#include <spdlog/spdlog.h>

#include "game/inventory/Details.h"
#include "game/inventory/MissionClaimInventory.h"
#include "game/store/InventoryUpgrade.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"

namespace Orvane::Inventory {

void ClaimUpgradeRows::Awake() {
    auto* claim = gameObject().GetComponent<MissionClaimInventory>();
    if (!claim) {
        spdlog::warn("claim upgrade rows on '{}': no MissionClaimInventory beside them", gameObject().name);
        return;
    }
    // The callback keeps a Ref that it tests, not a bare pointer, because claim->link can outlive
    // this component.
    claim->link.drawUpgrades = [self = platform::Ref<ClaimUpgradeRows>(this)](Details* record) {
        if (self) self->Draw(record);
    };
    Draw(nullptr);
}

void ClaimUpgradeRows::Draw(Details* record) {
    const size_t tracks = record ? record->upgradeList.size() : 0;
    // With 5 tracks and 4 rows the fifth track is just logged; with 2 tracks, rows 0 and 1 are
    // filled and 2 and 3 hidden.
    if (tracks > rows.size())
        spdlog::warn("claim pop-up: {} has {} upgrade tracks and {} rows to show them", record->name, tracks,
                     rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        InventoryUpgrade* row = rows[i].get();
        if (!row) continue;
        const bool shown = i < tracks;
        row->gameObject().SetActive(shown);
        if (shown) row->SetItem(record->upgradeList[i].type, record->type);
    }
}

void ClaimUpgradeRows::Describe(platform::Fields& f) {
    f.Field("rows", rows, {.doc = "one per upgrade track, in the catalogue's order"});
}

}  // namespace Orvane::Inventory
