/*
 * Fills the selected-item panel from one catalogue record and turns its button clicks into equip
 * and buy calls. itemDetail is the shared state: Select(Details*) sets it, SetDetail redraws the
 * widgets from it, and the button handlers act on it. Equipping and cash purchases go through
 * InventorySystem, which may call back into Select(Details*) while it handles them. SetDetail also
 * hides the equipped mark and the cash button, so code that wants either shown must set it
 * afterwards.
 */
#include "game/inventory/InventorySelected.h"

#include <spdlog/spdlog.h>

#include "game/inventory/Details.h"
#include "game/inventory/InstantPurchase.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventorySystem.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace Orvane::Inventory {

namespace {
void SetShown(const platform::Ref<platform::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
void SetText(const platform::Ref<platform::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
}  // namespace

void InventorySelected::Describe(platform::Fields& f) {
    f.Field("title", title);
    f.Field("description", description);
    f.Field("amountName", amountName);
    f.Field("amount", amount);
    f.Field("icon", icon);
    f.Field("selectButton", selectButton);
    f.Field("buyButton", buyButton);
    f.Field("buyCashButton", buyCashButton);
    f.Field("buyCashText", buyCashText);
    f.Field("selectedText", selectedText, {.doc = "the mark that the shown record is equipped"});
    f.Field("upgradeList", upgradeList, {.doc = "the upgrade rows, in track order"});
    f.Field("noCashPanel", noCashPanel, {.doc = "shown when the cash is short"});
}

void InventorySelected::Awake() {
    auto connect = [this](const platform::Ref<platform::GameObject>& o, void (InventorySelected::*m)()) {
        // An unset reference or an object without a Button is skipped, so a panel may leave out
        // some of the buttons.
        if (auto* b = o ? o->GetComponent<platform::Button>() : nullptr) b->onClick.AddListener(this, m);
    };
    connect(selectButton, static_cast<void (InventorySelected::*)()>(&InventorySelected::Select));
    connect(buyButton, &InventorySelected::Buy);
    connect(buyCashButton, &InventorySelected::BuyWithCash);
}

void InventorySelected::Start() {
    // InventorySystem::Start may already have called ShowFirst; a record that is already held is
    // not replaced.
    if (!itemDetail)
        if (InventorySystem* system = InventorySystem::Instance(); system && system->inventoryDetail)
            ShowFirst(system->inventoryDetail->getCurrentDetail(Enum::InventoryType::Pistol));
}

void InventorySelected::ShowFirst(Details* pistol) {
    // The pistol, which every commando carries, is shown (and marked in hand) until a choice.
    Select(pistol);
    // These two calls must follow Select, because SetDetail hides the mark and shows the select
    // button for an item at hand.
    SetShown(selectedText, itemDetail != nullptr);
    SetShown(selectButton, false);
}

// SetDetail and BuyCashButton both write this label, which also replaces a kNotEnough left by a
// failed purchase.
std::string InventorySelected::CashText(const Details& d) { return "Cash :" + std::to_string(d.priceInCash); }

void InventorySelected::Select(Details* tempDetail) {
    if (!tempDetail) return;
    itemDetail = tempDetail;
    SetDetail();
}

void InventorySelected::SetDetail() {
    Details* d = itemDetail;
    if (!d) return;
    SetText(title, d->name);
    SetText(description, d->weaponShortDetails);
    SetText(amountName, d->amountTitle);
    SetText(amount, Details::CountText(d->amount));
    if (icon) icon->sprite = d->ivSprite;
    // Decides between the two buttons: an item bought or picked up can be selected, anything else
    // can be bought.
    const bool atHand = d->purchased || d->picked;
    SetShown(buyButton, !atHand);
    SetShown(selectButton, atHand);
    SetShown(buyCashButton, false);
    SetText(buyCashText, CashText(*d));
    SetShown(selectedText, false);
    InventorySystem* system = InventorySystem::Instance();
    InventorySystem::Link::UpgradeBinder bind;
    if (system) bind = system->link.bindUpgrade;
    for (size_t i = 0; i < upgradeList.size(); ++i) {
        platform::GameObject* row = upgradeList[i].get();
        if (!row) continue;
        // With three rows and a record of two upgrades, rows 0 and 1 go to the binder and row 2 is
        // hidden.
        const bool shown = d->IsUpgrade && d->upgradeList.size() > i && bind;
        row->SetActive(shown);
        // The row is already active while it is bound; a false result hides it again.
        if (shown && !bind(*row, d->type, d->upgradeList[i].type)) row->SetActive(false);
    }
}

// Does nothing unless the item is at hand. The use event leads to
// InventorySystem::InventoryItemUse, which updates the catalogue and gives a weapon its quick
// slot.
void InventorySelected::Select() {
    Details* d = itemDetail;
    if (!d || !(d->purchased || d->picked)) return;
    SetShown(selectedText, true);
    SetShown(selectButton, false);
    if (InventorySystem* system = InventorySystem::Instance()) system->OnInventoryItemUse(d->type, d->amount);
}

void InventorySelected::Buy() {
    if (itemDetail) InstantPurchase::Show(*itemDetail);
}

bool InventorySelected::cashButtonShown() const { return buyCashButton && buyCashButton->activeSelf(); }

void InventorySelected::BuyCashButton(bool isActive) {
    Details* d = itemDetail;
    // An item kept once bought is not sold twice.
    if (isActive && d && d->isReuse && d->purchased) isActive = false;
    SetShown(buyCashButton, isActive);
    if (d) SetText(buyCashText, CashText(*d));
    if (!isActive || !buyCashButton) return;
    // After a declined offer the cash button is where keyboard and pad go next.
    if (platform::UISystem* ui = world().GetSystem<platform::UISystem>())
        ui->events().SetSelected(buyCashButton.get());
}

void InventorySelected::BuyWithCash() {
    Details* d = itemDetail;
    InventorySystem* system = InventorySystem::Instance();
    if (!d || !system) return;
    if (d->isReuse && d->purchased) {
        // Already owned: nothing to charge for.
        SetShown(buyCashButton, false);
        return;
    }
    // Without a cash link the balance counts as 0, so an item with a price is refused.
    const int cash = system->link.cash ? system->link.cash() : 0;
    // A balance equal to the price is enough: 100 cash buys an item at 100, 99 does not.
    if (!system->link.addCash || cash < d->priceInCash) {
        SetText(buyCashText, kNotEnough);
        // The no-cash panel offers cash for a video.
        SetShown(noCashPanel, true);
        return;
    }
    // The debit and the purchase mark come before OnInventoryPurchase, which reads the record's
    // purchased flag to recheck the mission's weapon.
    system->link.addCash(-d->priceInCash);
    d->Purchased();
    system->UpdateTotalCash();
    spdlog::info("inventory: bought \"{}\" for {} cash", d->name, d->priceInCash);
    system->OnInventoryPurchase(d->type, d->pickAmount);
    // The panel shows what was bought, whichever record the system had selected.
    if (itemDetail == d) SetDetail();
    // Focus leaves the cash button, which SetDetail has just hidden, but moves only to a select
    // button that is visible.
    if (selectButton && selectButton->activeInHierarchy())
        if (platform::UISystem* ui = world().GetSystem<platform::UISystem>())
            ui->events().SetSelected(selectButton.get());
}

}  // namespace Orvane::Inventory
