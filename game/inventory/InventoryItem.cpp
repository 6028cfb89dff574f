/*
 * Draws a bound catalogue record into an entry's widgets and turns the entry's click into an
 * action on that record. SetDetail or SetPickDetail binds the record and fixes which number is
 * drawn; UpdateDetail redraws it after the catalogue changes a count. The click runs Select,
 * QuickUse or Add by role, and these pass the use, pick or offer on to the scene's
 * InventorySystem. Without a system or a bound record the actions do nothing.
 */
#include "game/inventory/InventoryItem.h"

#include <algorithm>

#include "game/inventory/Details.h"
#include "game/inventory/InventorySystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane::Inventory {

void InventoryItem::ItemDetail::Show(float count, bool pickForm) {
    if (!detail) return;
    if (titleText) titleText->SetText(detail->name);
    if (iconImage) iconImage->sprite = detail->ivSprite;
    // The forms differ only at 0: a panel entry still shows an empty count, while a pick-up worth
    // 0 hides both the number and its label.
    const bool shown = pickForm ? count > 0 : count >= 0;
    if (ammountText) {
        ammountText->SetText(Details::CountText(count));
        ammountText->gameObject().SetActive(shown);
    }
    if (ammountTitleText) {
        ammountTitleText->SetText(detail->amountTitle);
        ammountTitleText->gameObject().SetActive(shown);
    }
}

void InventoryItem::ItemDetail::Describe(platform::Fields& f) {
    f.Field("titleText", titleText);
    f.Field("ammountText", ammountText);
    f.Field("ammountTitleText", ammountTitleText);
    f.Field("iconImage", iconImage);
}

void InventoryItem::Awake() {
    // A button set in the scene data wins over one on this object. With neither, the entry still
    // draws but HasButton is false and no click arrives.
    if (!button) button = gameObject().GetComponent<platform::Button>();
    if (button) button->onClick.AddListener(this, &InventoryItem::OnClick);
}

void InventoryItem::OnClick() {
    switch (role) {
        case Role::Panel:
            Select();
            break;
        case Role::Quick:
            QuickUse();
            break;
        case Role::Pick:
            Add();
            break;
    }
}

void InventoryItem::Select() {
    InventorySystem* system = InventorySystem::Instance();
    Details* d = itemDetail.detail;
    if (!system || !d) return;
    // The record is selected before an offer can open, so the panel already holds it when the
    // offer is declined.
    system->SelectedItem(d);
    system->SetSelector(transform());
    // An owned weapon with a count of 0 is reusable and opens no offer; an owned consumable with a
    // count of 0 does.
    if (!IsAvailable() || (d->amount <= 0 && !d->isReuse)) system->OpenInstantOffer(d);
}

void InventoryItem::Use() {
    InventorySystem* system = InventorySystem::Instance();
    Details* d = itemDetail.detail;
    if (!system || !d) return;
    if (system->link.playSound) system->link.playSound(false);
    // The sound has already played by now. An item not at hand ends here without an offer, unlike
    // in QuickUse.
    if (!IsAvailable()) return;
    if (d->amount > 0 || d->isReuse)
        system->OnInventoryItemUse(d->type, getUseAmount());
    else
        system->OpenInstantOffer(d);
}

void InventoryItem::QuickUse() {
    InventorySystem* system = InventorySystem::Instance();
    Details* d = itemDetail.detail;
    if (!system || !d) return;
    // Weapons are stored with a count of 0, so an owned reusable item is used on its flag alone:
    // otherwise the owned pistol's slot would offer it for sale instead of drawing it.
    if (d->amount > 0 || (d->isReuse && IsAvailable()))
        system->OnInventoryItemUse(d->type, getUseAmount());
    else
        system->OpenInstantOffer(d);
}

void InventoryItem::Add() {
    InventorySystem* system = InventorySystem::Instance();
    Details* d = itemDetail.detail;
    if (!system || !d) return;
    if (system->link.playSound) system->link.playSound(true);
    // Copied before the pick is raised, so the pick and the DirectUse after it work with the same
    // type and amount whatever the pick's handlers do to the record or this entry.
    const Enum::InventoryType type = d->type;
    const float amount = d->pickAmount;
    const bool direct = d->isDirectApply;
    adding_ = true;
    system->OnInventoryItemPick(type, amount);
    adding_ = false;
    system->DirectUse(type, amount, !direct);
    // Last, since the steps above still use this entry's members.
    world().Destroy(gameObject());
}

bool InventoryItem::IsAvailable() const {
    const Details* d = itemDetail.detail;
    return d && (d->purchased || d->picked);
}

float InventoryItem::getTotalAmount() const { return itemDetail.detail ? itemDetail.detail->amount : 0; }

float InventoryItem::getUseAmount() const {
    const Details* d = itemDetail.detail;
    // Uses at most one pick-up's worth: a count of 7 with a pickAmount of 5 gives 5, a count of 3
    // gives 3. A reusable item with a count of 0 is used with an amount of 0.
    return d ? std::min(d->amount, d->pickAmount) : 0;
}

bool InventoryItem::isReuse() const { return itemDetail.detail && itemDetail.detail->isReuse; }
bool InventoryItem::isDirectApply() const { return itemDetail.detail && itemDetail.detail->isDirectApply; }
bool InventoryItem::IsPurchased() const { return itemDetail.detail && itemDetail.detail->purchased; }

Enum::InventoryType InventoryItem::getType() const {
    return itemDetail.detail ? itemDetail.detail->type : Enum::InventoryType::None;
}

platform::Text* InventoryItem::GetAmountText() const { return itemDetail.ammountText.get(); }
platform::Text* InventoryItem::GetAmountTitleText() const { return itemDetail.ammountTitleText.get(); }

void InventoryItem::SetDetail(Details* parameter) {
    // Binding null keeps the previous record's texts and icon on screen, because UpdateDetail then
    // returns before drawing.
    itemDetail.detail = parameter;
    pickForm_ = false;
    UpdateDetail();
}

void InventoryItem::SetPickDetail(Details* parameter) {
    itemDetail.detail = parameter;
    pickForm_ = true;
    UpdateDetail();
}

void InventoryItem::UpdateDetail() {
    if (!itemDetail.detail) return;
    // A pick-up entry shows what it will give, so changes to the player's count do not alter it.
    itemDetail.Show(pickForm_ ? itemDetail.detail->pickAmount : itemDetail.detail->amount, pickForm_);
}

bool InventoryItem::HasButton() const { return static_cast<bool>(button); }

void InventoryItem::SetInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
}

void InventoryItem::Describe(platform::Fields& f) {
    f.Field("itemDetail", itemDetail);
    f.Field("button", button);
    f.Field("currentMark", currentMark, {.doc = "shown on the quick slot of the weapon in hand"});
    f.Field("dimGroup", dimGroup, {.doc = "the canvas group an entry not owned is dimmed through"});
    f.Field("role", role, {.doc = "Panel: Select; Quick: QuickUse; Pick: Add"});
}

}  // namespace Orvane::Inventory
