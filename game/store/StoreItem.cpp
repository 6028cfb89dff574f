/*
 * Shows one catalogue record and passes presses to its group. It keeps the record's type rather
 * than a pointer, and myDetail looks the record up afresh on each use.
 */
#include "game/store/StoreItem.h"

#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/store/ItemGroupHandler.h"
#include "game/ui/ButtonHook.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane::Store {

void StoreItem::Describe(platform::Fields& f) {
    f.Field("groupHandler", groupHandler);
    f.Field("name", name);
    f.Field("Icon", Icon);
    f.Field("selector", selector);
    f.Field("button", button);
}

void StoreItem::Awake() {
    if (!button) button = platform::Ref<platform::GameObject>(&gameObject());
    ButtonHook::Connect(button, this, &StoreItem::OnItemClick);
}

Inventory::Details* StoreItem::myDetail() const {
    if (!bound_) return nullptr;
    Generic* g = Generic::Instance();
    return g && g->ivDetail ? g->ivDetail->getCurrentDetail(type_) : nullptr;
}

void StoreItem::SetData(ItemGroupHandler* group, Inventory::Details* tempDetail) {
    groupHandler = platform::Ref<ItemGroupHandler>(group);
    // A null record unbinds the item: myDetail then returns null without a lookup, and
    // UpdateDetail leaves the name and icon as they were.
    bound_ = tempDetail != nullptr;
    type_ = tempDetail ? tempDetail->type : Enum::InventoryType::None;
    UpdateDetail();
}

void StoreItem::UpdateDetail() {
    Inventory::Details* d = myDetail();
    if (!d) return;
    if (name) name->SetText(d->name);
    if (Icon) Icon->sprite = d->ivSprite;
}

void StoreItem::Selected(bool value) {
    if (selector) selector->gameObject().SetActive(value);
}

void StoreItem::OnItemClick() {
    if (!groupHandler) return;
    // The group hears of the press before this item's marker goes on, so whatever it does to the
    // markers, this one ends up shown.
    groupHandler->OnSelectItem(this);
    Selected(true);
}

}  // namespace Orvane::Store
