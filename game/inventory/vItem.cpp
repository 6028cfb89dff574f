/*
 * Fills a vehicle card from one of two sources, a showroom Vehicle or a copied record, and lets
 * that source decide what a click does. The two SetVehicle overloads switch between the sources,
 * and both end in Draw, which pushes the record into whichever widgets are bound. Clicks reach
 * Show through the listener added in Awake.
 */
#include "game/inventory/vItem.h"

#include "platform/core/Transform.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane::Inventory {

void vItem::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("icon", icon);
    f.Field("locked", locked, {.doc = "shown while the vehicle is locked"});
    f.Field("unlocked", unlocked, {.doc = "shown once it is unlocked"});
    f.Field("selector", selector, {.doc = "the chosen card's highlight"});
    f.Field("button", button, {.doc = "the card's button; the card's own object when unset"});
}

void vItem::Awake() {
    if (!button) button = platform::Ref<platform::GameObject>(&gameObject());
    // An object without a Button component gets no listener; Show then runs only when other code
    // calls it.
    if (auto* b = button->GetComponent<platform::Button>()) b->onClick.AddListener(this, &vItem::Show);
    Selector(false);
}

// The vehicle's record wins over the bare copy. Null means the card has neither, and UpdateValue
// then leaves it as drawn.
Vehicle::Detail* vItem::detail() {
    if (myVehicle) return &myVehicle->detail();
    return hasBare_ ? &bare_ : nullptr;
}

void vItem::SetVehicle(Vehicle& v) {
    myVehicle = platform::Ref<Vehicle>(&v);
    hasBare_ = false;
    UpdateValue();
}

void vItem::SetVehicle(const Vehicle::Detail& d) {
    myVehicle = nullptr;
    bare_ = d;
    bare_.item = nullptr;  // the copy redraws this card only through SetVehicle
    hasBare_ = true;
    Draw(bare_);
}

void vItem::UpdateValue() {
    Vehicle::Detail* d = detail();
    if (!d) return;
    if (myVehicle) d->item = platform::Ref<vItem>(this);
    Draw(*d);
}

void vItem::Draw(Vehicle::Detail& d) {
    type = d.type;
    if (name) name->SetText(d.name);
    if (icon) {
        icon->sprite = d.icon;
        icon->gameObject().SetActive(!d.icon.empty());  // no picture: no blank tile
    }
    const bool open = d.Purchased();
    if (locked) locked->SetActive(!open);
    if (unlocked) unlocked->SetActive(open);
}

void vItem::Show() {
    if (myVehicle)
        chosen.Raise(this);
    else if (hasBare_)
        Use();
}

void vItem::Selector(bool isActive) {
    if (selector) selector->gameObject().SetActive(isActive);
}

void vItem::Use() { transform().SetAsLastSibling(); }

}  // namespace Orvane::Inventory
