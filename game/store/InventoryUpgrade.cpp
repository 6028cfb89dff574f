/*
 * Sells the next step of one upgrade track through a shared pop-up. SetItem stores only the
 * track's keys, and upgradeItem() looks the record up again for each draw or press. A press on the
 * row subscribes its three handlers and shows the pop-up; the positive handler checks the cash,
 * debits it, advances the track and redraws. Paying, declining or leaving the pop-up ends the
 * subscription, so a later pop-up opened by another row doesn't reach this one.
 */
#include "game/store/InventoryUpgrade.h"

#include <cstdio>
#include <string>

#include "game/core/Generic.h"
#include "game/inventory/InventoryDetail.h"
#include "game/store/StoreItem.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane::Inventory {

namespace {
// "45", "25.5": the value as a plain decimal number, without trailing zeros.
std::string Plain(float v) {
    // %g keeps six significant digits, so 25.50 gives "25.5" and 33.333333 gives "33.3333".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

void InventoryUpgrade::Describe(platform::Fields& f) {
    f.Field("upgradeButton", upgradeButton);
    f.Field("_TiteText", _TiteText);
    f.Field("_ValueText", _ValueText);
    f.Field("_Filler", _Filler);
    f.Field("gameBox", gameBox);
}

// The click events belong to GameBox, not to the row, so a row destroyed with its pop-up open must
// take its handlers out or they would be called on a dead object.
void InventoryUpgrade::OnDestroy() {
    if (subscribed_) {
        GameBox::ExitClick().Remove(this, &InventoryUpgrade::GameBox_ExitClick);
        GameBox::PositiveClick().Remove(this, &InventoryUpgrade::GameBox_PositiveClick);
        GameBox::NegativeClick().Remove(this, &InventoryUpgrade::GameBox_NegativeClick);
        subscribed_ = false;
    }
}

// Null until SetItem has run, because ivType and kind hold only defaults before that; also null
// without a Generic, a catalogue, a matching record or that track in the record.
Details::Upgrade* InventoryUpgrade::upgradeItem() const {
    if (!bound_) return nullptr;
    Generic* g = Generic::Instance();
    Details* d = g && g->ivDetail ? g->ivDetail->getCurrentDetail(ivType) : nullptr;
    return d ? d->GetUpgrade(kind) : nullptr;
}

void InventoryUpgrade::SetItem(Enum::InventoryUpgradeType k, Enum::InventoryType type,
                               Store::StoreItem* p_Item) {
    kind = k;
    ivType = type;
    storeItem = platform::Ref<Store::StoreItem>(p_Item);
    bound_ = true;
    SetDetail();
}

// The row's own box wins over the menu's; null means there is nowhere to sell the step.
GameBox* InventoryUpgrade::Box() const {
    if (gameBox) return gameBox.get();
    MainMenuController* menu = MainMenuController::Instance();
    return menu ? menu->gameBox.get() : nullptr;
}

// With no track found, the texts, bar and button stay as they were last drawn.
void InventoryUpgrade::SetDetail() {
    Details::Upgrade* u = upgradeItem();
    if (!u) return;
    if (_TiteText) _TiteText->SetText(platform::EnumName(u->type));
    if (_ValueText) _ValueText->SetText(Plain(u->Value));
    // The bar is full at a value of 100: 45 fills 0.45 of it.
    if (_Filler) _Filler->SetFillAmount(u->Value / 100.0f);
    if (upgradeButton) {
        if (auto* img = upgradeButton->GetComponent<platform::Image>(); img && !u->Icon.empty())
            img->sprite = u->Icon;
        // The pop-up lives in the menu: without it (the gameplay panel) the row only shows the value.
        upgradeButton->SetActive(Box() != nullptr);
        ButtonHook::Connect(upgradeButton, this, &InventoryUpgrade::OnItemClick);
    }
}

void InventoryUpgrade::EventRegistor(bool value) {
    if (value) {
        GameBox::ExitClick().Add(this, &InventoryUpgrade::GameBox_ExitClick);
        GameBox::PositiveClick().Add(this, &InventoryUpgrade::GameBox_PositiveClick);
        GameBox::NegativeClick().Add(this, &InventoryUpgrade::GameBox_NegativeClick);
        subscribed_ = true;
        return;
    }
    GameBox::ExitClick().Remove(this, &InventoryUpgrade::GameBox_ExitClick);
    GameBox::PositiveClick().Remove(this, &InventoryUpgrade::GameBox_PositiveClick);
    GameBox::NegativeClick().Remove(this, &InventoryUpgrade::GameBox_NegativeClick);
    subscribed_ = false;
    // The handlers are already gone here, so the exit event raised by this call doesn't come back
    // into GameBox_ExitClick.
    if (GameBox* box = Box(); box && box->visible()) box->ExitButtonCallBack();
}

void InventoryUpgrade::OnItemClick() {
    Details::Upgrade* u = upgradeItem();
    GameBox* box = Box();
    if (!u || !box) return;
    EventRegistor(true);
    // The parameters stay in a member because the not-enough-cash reply shows the same box again
    // with only Detail replaced.
    parameters = {};
    parameters.TopBar = "upgrade item";
    parameters.Title = platform::EnumName(u->type);
    parameters.Positive = "purchase";
    parameters.Negative = "watch video";
    parameters.Icon = u->Icon;
    parameters.Detail =
        "upgrade item by click on purchase through cash or watch video to get advance feature ";
    box->Show(parameters);
}

void InventoryUpgrade::GameBox_PositiveClick() {
    Details::Upgrade* u = upgradeItem();
    Generic* g = Generic::Instance();
    if (!u || !g) {
        EventRegistor(false);
        return;
    }
    const int price = u->getUpgradePrice();
    const int cash = g->Cash();
    // Cash equal to the price is enough: 300 buys a step of 300, 299 doesn't.
    if (cash < price) {
        // The subscription stays on, so the player can still answer the box. With 120 cash and a
        // price of 200 the text ends "cash =120  and upgrade price is :200".
        parameters.Detail = std::string(kNotEnough) + std::to_string(cash) + kPrice + std::to_string(price);
        if (GameBox* box = Box()) box->Show(parameters);
        return;
    }
    // SetCash takes a change, not a new balance, hence the minus sign. The price was read before
    // Next moves the track on.
    g->SetCash(-price);
    u->Next(ivType);
    SetDetail();
    if (MainMenuController* menu = MainMenuController::Instance()) {
        menu->updateDollarsText();
        menu->showSpendCurrencyParticles();
    }
    EventRegistor(false);
}

// Closes the box and leaves cash and track untouched.
void InventoryUpgrade::GameBox_NegativeClick() { EventRegistor(false); }

// The exit button hides the box itself after raising the event.
void InventoryUpgrade::GameBox_ExitClick() {
    // EventRegistor(false) isn't used here: it would press exit again on a box that is still
    // visible while its exit event runs.
    GameBox::ExitClick().Remove(this, &InventoryUpgrade::GameBox_ExitClick);
    GameBox::PositiveClick().Remove(this, &InventoryUpgrade::GameBox_PositiveClick);
    GameBox::NegativeClick().Remove(this, &InventoryUpgrade::GameBox_NegativeClick);
    subscribed_ = false;
}

}  // namespace Orvane::Inventory
