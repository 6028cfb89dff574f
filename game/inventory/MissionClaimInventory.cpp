/*
 * Offers one free item per mission milestone and remembers that it was taken. After Awake has
 * hidden the pop-up and announced the component, CheckClaimInventory picks an entry, and ShowItem
 * looks up its record and fills the widgets. OnClaimButton or Close then ends the offer. The steps
 * share currentInventory and currentDetail, so an entry must be chosen before the claim button has
 * any effect. Only the claimed mark goes to the stored preferences.
 */
#include "game/inventory/MissionClaimInventory.h"

#include <spdlog/spdlog.h>

#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/WorldState.h"
#include "platform/data/EnumTable.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane::Inventory {

namespace {
struct ClaimEvents {
    platform::Event<MissionClaimInventory*> registering;
};
}  // namespace

// The key is built from the kind and the mission number, not from `name`, so two entries with the
// same pair share one claim. Changing either value in the data makes an item already claimed count
// as unclaimed.
std::string MissionClaimInventory::ClaimInventory::ClaimKey() const {
    return platform::EnumName(type) + std::to_string(missionNo);
}

// A key never stored reads as 0, so a new entry starts unclaimed.
bool MissionClaimInventory::ClaimInventory::Claimed() const {
    return platform::Prefs::GetInt(ClaimKey(), 0) == 1;
}

void MissionClaimInventory::ClaimInventory::SetClaimed() const { platform::Prefs::SetInt(ClaimKey(), 1); }

void MissionClaimInventory::ClaimInventory::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("missionNo", missionNo, {.min = 1, .doc = "the unlocked-mission count that offers it"});
    f.Field("type", type);
}

platform::Event<MissionClaimInventory*>& MissionClaimInventory::Registering() {
    return platform::CurrentState<ClaimEvents>().registering;
}

void MissionClaimInventory::Awake() {
    // Hiding comes before the announcement: a listener that offers a claim at once would otherwise
    // have its pop-up hidden again.
    if (PopUp()) PopUp()->SetActive(false);
    if (claimButton)
        if (auto* button = claimButton->GetComponent<platform::Button>())
            button->onClick.AddListener(this, &MissionClaimInventory::OnClaimButton);
    Registering().Raise(this);
}

platform::GameObject* MissionClaimInventory::PopUp() { return popUp ? popUp.get() : &gameObject(); }

bool MissionClaimInventory::IsShown() const {
    const platform::GameObject* shown = popUp ? popUp.get() : &gameObject();
    return shown->activeSelf();
}

void MissionClaimInventory::CheckClaimInventory() {
    if (!link.unlockedMission) return;
    const int unlocked = link.unlockedMission();
    for (size_t i = 0; i < claimInventories.size(); ++i) {
        const ClaimInventory& c = claimInventories[i];
        // The count must match exactly: with 3 unlocked, an entry for mission 2 is passed over
        // even if it was never claimed. A claimed entry is skipped too, so a later one for the
        // same mission can still be offered.
        if (c.missionNo != unlocked || c.Claimed()) continue;
        currentInventory = static_cast<int>(i);
        PopUp()->SetActive(true);
        ShowItem();
        return;
    }
}

void MissionClaimInventory::ShowItem() {
    if (currentInventory < 0 || currentInventory >= static_cast<int>(claimInventories.size())) return;
    InventoryDetail* catalogue = link.catalogue ? link.catalogue() : nullptr;
    const ClaimInventory& c = claimInventories[static_cast<size_t>(currentInventory)];
    // Assigned even when the lookup fails, so a record from an earlier offer is not left behind to
    // be marked as owned.
    currentDetail = catalogue ? catalogue->getCurrentDetail(c.type) : nullptr;
    if (!currentDetail) {
        spdlog::warn("mission claim '{}': the catalogue has no {}; nothing to show", c.name,
                     platform::EnumName(c.type));
        return;
    }
    ShowText();
    ShowUpgradeItem();
}

void MissionClaimInventory::ShowText() {
    if (!currentDetail) return;
    const Details& d = *currentDetail;
    if (name) name->SetText(d.name);
    if (detail) detail->SetText(d.weaponShortDetails);
    if (price) price->SetText(std::to_string(d.priceInCash));
    if (amountTitle) amountTitle->SetText(d.amountTitle);
    if (amount) amount->SetText(Details::CountText(d.pickAmount));
    if (icon) icon->sprite = d.ivSprite;
    if (link.popUpSound) link.popUpSound();
}

void MissionClaimInventory::ShowUpgradeItem() {
    // Null is passed for a record without tracks, so that rows drawn for an earlier record are
    // hidden.
    if (link.drawUpgrades)
        link.drawUpgrades(currentDetail && currentDetail->IsUpgrade ? currentDetail : nullptr);
}

void MissionClaimInventory::OnClaimButton() {
    if (currentInventory < 0 || currentInventory >= static_cast<int>(claimInventories.size())) return;
    const ClaimInventory& c = claimInventories[static_cast<size_t>(currentInventory)];
    if (currentDetail) currentDetail->purchased = true;
    // The claim is stored before Close runs, so the `closed` hook already finds it taken.
    c.SetClaimed();
    Close();
}

void MissionClaimInventory::Close() {
    // A second call while hidden does nothing, so `closed` runs once per showing.
    if (!IsShown()) return;
    PopUp()->SetActive(false);
    if (link.closed) link.closed();
}

void MissionClaimInventory::Describe(platform::Fields& f) {
    f.Field("claimInventories", claimInventories);
    f.Field("popUp", popUp, {.doc = "the pop-up shown and hidden; this object when unset"});
    f.Field("name", name);
    f.Field("detail", detail);
    f.Field("price", price);
    f.Field("amountTitle", amountTitle);
    f.Field("amount", amount);
    f.Field("icon", icon);
    f.Field("upgradeGroup", upgradeGroup);
    f.Field("claimButton", claimButton);
}

}  // namespace Orvane::Inventory
