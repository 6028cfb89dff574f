/*
 * Builds a tab's cells from the catalogue, then keeps one of them chosen and sells its record.
 * Start wires the buttons, finds the store and calls ShowItems, which ends by clicking the
 * starting cell. A choice arrives in OnSelectItem, which swaps the 3D model and redraws texts,
 * buttons and upgrade rows from currentDetail(). Both purchase paths go through Pay, change the
 * record only if it succeeds, and then refresh the shown balances; a refused payment leads to
 * NotEnoughCash instead.
 */
#include "game/store/ItemGroupHandler.h"

#include <cstdio>

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/core/SoundController.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/services/AdsManager.h"
#include "game/store/InventoryStore.h"
#include "game/store/InventoryUpgrade.h"
#include "game/store/ItemModels.h"
#include "game/store/StoreItem.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace Orvane::Store {

namespace {
// The width is a minimum with leading zeros, and the value is rounded to a whole number: 7 at
// width 2 gives "07", 50 at width 3 gives "050", 150 at width 2 stays "150".
std::string Digits(float value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*.0f", width, static_cast<double>(value));
    return buf;
}
void Show(const platform::Ref<platform::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void ItemGroupHandler::Describe(platform::Fields& f) {
    f.Field("ivGroup", ivGroup);
    f.Field("ivStore", ivStore);
    f.Field("itemIndex", itemIndex, {.min = 0});
    f.Field("nameText", nameText);
    f.Field("detailText", detailText);
    f.Field("amountTitleText", amountTitleText);
    f.Field("amounText", amounText);
    f.Field("addItemPriceText", addItemPriceText);
    f.Field("addAmountText", addAmountText);
    f.Field("cashPrice", cashPrice);
    f.Field("addItemButton", addItemButton);
    f.Field("buyViaCash", buyViaCash);
    f.Field("selectedText", selectedText);
    f.Field("cellTemplate", cellTemplate, {.doc = "template of one list cell"});
    f.Field("canvasGroup", canvasGroup);
    f.Field("ivUpgradeList", ivUpgradeList);
}

// The store's own catalogue comes first, the game's is the fallback; null when neither exists.
Inventory::InventoryDetail* ItemGroupHandler::Catalogue() const {
    if (ivStore && ivStore->inventory) return ivStore->inventory.get();
    Generic* g = Generic::Instance();
    return g ? g->ivDetail.get() : nullptr;
}

Inventory::Details* ItemGroupHandler::currentDetail() const {
    return currentItem ? currentItem->myDetail() : nullptr;
}

// The store must be found before ShowItems, since the catalogue lookup and the first cell's model
// both go through it.
void ItemGroupHandler::Start() {
    ButtonHook::Connect(buyViaCash, this, &ItemGroupHandler::PurchaseViaCash);
    ButtonHook::Connect(addItemButton, this, &ItemGroupHandler::OnAddItemClick);
    if (!ivStore)
        ivStore = platform::Ref<InventoryStore>(gameObject().GetComponentInParent<InventoryStore>());
    ShowItems();
}

// The list is longer than its view: a cell reached with the arrow keys is scrolled into view, so the
// focus never sits on a hidden cell.
void ItemGroupHandler::Update() {
    auto* ui = world().GetSystem<platform::UISystem>();
    platform::GameObject* focus = ui ? ui->events().selected() : nullptr;
    if (!focus || !canvasGroup) return;
    platform::Transform* parent = focus->transform().parent();
    // Only direct children of the list container count as cells; focus on a tab or a buy button
    // must not scroll the list.
    if (!parent || &parent->gameObject() != canvasGroup.get()) return;
    auto* content = canvasGroup->GetComponent<platform::RectTransform>();
    auto* view = canvasGroup->GetComponentInParent<platform::ScrollRect>();
    auto* cell = focus->GetComponent<platform::RectTransform>();
    if (!content || !view || !cell) return;
    // A scroll view without a separate viewport clips to its own rectangle.
    platform::RectTransform* viewport =
        view->viewport ? view->viewport.get() : view->gameObject().GetComponent<platform::RectTransform>();
    if (!viewport) return;
    const platform::UIRect& c = cell->rect();
    const platform::UIRect& v = viewport->rect();
    // The content moves by just the part that sticks out: a cell ending at 640 in a viewport
    // ending at 600 shifts it by -40, and a cell starting at 70 in one starting at 100 shifts it
    // by +30. A cell that already fits moves nothing.
    if (c.yMax() > v.yMax())
        content->anchoredPosition.y -= c.yMax() - v.yMax();
    else if (c.y < v.y)
        content->anchoredPosition.y += v.y - c.y;
}

void ItemGroupHandler::OnEnable() {
    // The tab remembers its own model, so coming back shows the one chosen here; before the first
    // choice there is none.
    if (currentModel) currentModel->SetActive(true);
}

void ItemGroupHandler::OnDisable() {
    if (currentModel) currentModel->SetActive(false);
}

void ItemGroupHandler::ShowItems() {
    if (built_) return;
    // Set before the work, so a build that fails is not tried again on a later call and cells are
    // not listed twice.
    built_ = true;
    Inventory::InventoryDetail* catalogue = Catalogue();
    if (!catalogue) {
        spdlog::error("store tab {}: no item catalogue to list", platform::EnumName(ivGroup));
        return;
    }
    platform::Transform* parent = canvasGroup ? &canvasGroup->transform() : &transform();
    for (Inventory::Details& d : catalogue->ivList) {
        if (d.uiGroup != ivGroup) continue;
        platform::DataErrors errors;
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world(), cellTemplate, parent, errors);
        StoreItem* cell = o ? o->GetComponent<StoreItem>() : nullptr;
        if (!cell) {
            // The remaining records use the same template, so the build stops here. Cells already
            // made stay in the list, but no starting cell is chosen.
            spdlog::error("store tab {}: \"{}\" makes no store cell", platform::EnumName(ivGroup),
                          cellTemplate);
            for (const auto& e : errors) spdlog::error("  {}", e.ToString());
            if (o) world().Destroy(*o);
            return;
        }
        o->name = d.name;
        o->transform().SetLocalScale(glm::vec3(1));
        o->SetActive(true);
        // The cell gets its record before it joins Items, because choosing a cell reads the record
        // back through myDetail().
        cell->SetData(this, &d);
        cell->Selected(false);
        Items.emplace_back(cell);
    }
    // A tab with fewer records than its starting index chooses nothing rather than a wrong cell.
    if (itemIndex >= 0 && static_cast<size_t>(itemIndex) < Items.size() && Items[itemIndex])
        Items[static_cast<size_t>(itemIndex)]->OnItemClick();
}

// Makes a cell the chosen one. Pressing the chosen cell again keeps its mark, and its model is
// hidden and shown again within the same call.
void ItemGroupHandler::OnSelectItem(StoreItem* tempItem) {
    if (currentItem && currentItem.get() != tempItem) currentItem->Selected(false);
    currentItem = platform::Ref<StoreItem>(tempItem);
    ItemModels* models = ivStore ? ivStore->itemModels.get() : nullptr;
    if (models) {
        // The model table is shared by the tabs of a store and may still point at another tab's
        // model. Handing it this tab's model makes GetModel hide the right one; otherwise the old
        // model would stay visible beside the new one.
        models->currentModel = currentModel;
        Inventory::Details* d = currentDetail();
        platform::GameObject* model = d ? models->GetModel(ivGroup, d->type) : nullptr;
        // A record without a model clears the reference too, so OnEnable doesn't bring back the
        // previous item's model.
        currentModel = platform::Ref<platform::GameObject>(model);
        if (model) model->SetActive(true);
    }
    SelectedItemDetail();
}

void ItemGroupHandler::SelectedItemDetail() {
    Inventory::Details* d = currentDetail();
    if (!d) return;
    if (nameText) nameText->SetText(d->name);
    if (detailText) detailText->SetText(d->weaponShortDetails);
    // The refill texts are filled only in a tab that has a refill price field. A price of 50 and
    // an amount of 7 read "050" and "07".
    if (addItemPriceText) {
        addItemPriceText->SetText(Digits(static_cast<float>(d->priceInCash), 3));
        if (amounText) amounText->SetText(Digits(d->amount, 2));
        if (amountTitleText) amountTitleText->SetText(d->amountTitle);
        if (addAmountText) addAmountText->SetText(Digits(d->pickAmount, 2));
    }
    if (cashPrice) cashPrice->SetText(std::to_string(d->priceInCash));
    // The amount title and its neighbours are hidden together through their common parent.
    platform::GameObject* countGroup = nullptr;
    if (amountTitleText && amountTitleText->transform().parent())
        countGroup = &amountTitleText->transform().parent()->gameObject();
    // Three cases come out of these lines: a consumable shows the refill button and the count; a
    // reusable item not yet bought shows the buy button; an owned one shows only the selected
    // mark, because the later check hides the buy button again.
    Show(buyViaCash, d->isReuse);
    Show(addItemButton, !d->isReuse);
    if (countGroup) countGroup->SetActive(!d->isReuse);
    if (d->purchased && d->isReuse) Show(buyViaCash, false);
    Show(selectedText, d->purchased && d->isReuse);
    ShowUpgradeItem();
}

// Row i shows track i of the record: with two tracks and four rows, the first two are bound and
// the last two hidden. With no record, or one that can't be upgraded, the rows are hidden.
void ItemGroupHandler::ShowUpgradeItem() {
    Inventory::Details* d = currentDetail();
    for (size_t i = 0; i < ivUpgradeList.size(); ++i) {
        Inventory::InventoryUpgrade* row = ivUpgradeList[i].get();
        if (!row) continue;
        const bool shown = d && d->IsUpgrade && d->upgradeList.size() >= i + 1;
        row->gameObject().SetActive(shown);
        // This must come before SetItem, which hides the button again when there is no pop-up to
        // sell through.
        Show(row->upgradeButton, shown);
        // Rows are bound with the record's own kind, so a step is stored under that kind's key.
        if (shown) row->SetItem(d->upgradeList[i].type, d->type, currentItem.get());
    }
}

// Checks and debits in one step. On false nothing has been spent, so callers may simply stop; cash
// equal to the price is enough.
bool ItemGroupHandler::Pay(int price) {
    Generic* g = Generic::Instance();
    if (!g || g->Cash() < price) return false;
    g->SetCash(-price);
    return true;
}

// Only redraws: the menu and the store each show the balance in a text of their own.
void ItemGroupHandler::AfterPayment() {
    if (MainMenuController* menu = MainMenuController::Instance()) {
        menu->updateDollarsText();
        menu->showSpendCurrencyParticles();
    }
    if (ivStore) ivStore->UpdateCash();
}

// Also reached when there is no Generic, in which case the log gives the cash as 0.
void ItemGroupHandler::NotEnoughCash() {
    Generic* g = Generic::Instance();
    if (ivStore) ivStore->ShowNoCash();
    AdsManager::CustomEvent("Inventory Store");
    AdsManager::CustomEvent("Nont enough cash");
    spdlog::info("store: not enough cash ({}) for \"{}\"", g ? g->Cash() : 0,
                 currentDetail() ? currentDetail()->name : std::string());
}

void ItemGroupHandler::PurchaseViaCash() {
    Inventory::Details* d = currentDetail();
    if (!d) return;
    // An owned reusable item is never sold twice (a second press of a button that is going away).
    if (d->isReuse && d->purchased) {
        Show(buyViaCash, false);
        Show(selectedText, true);
        return;
    }
    // The payment comes before the record changes, so a refusal leaves the item unowned.
    if (!Pay(d->priceInCash)) {
        NotEnoughCash();
        return;
    }
    OnPurchaseAction();
    AfterPayment();
}

// Grants the item without charging for it, so a caller has to take the payment first, as
// PurchaseViaCash does.
void ItemGroupHandler::OnPurchaseAction() {
    Inventory::Details* d = currentDetail();
    if (!d) return;
    d->Purchased();
    d->picked = true;
    Show(selectedText, true);
    Show(buyViaCash, false);
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Click);
}

// A refill can be bought again and again, so there is no ownership check as in PurchaseViaCash.
void ItemGroupHandler::OnAddItemClick() {
    Inventory::Details* d = currentDetail();
    if (!d) return;
    if (!Pay(d->priceInCash)) {
        NotEnoughCash();
        return;
    }
    d->picked = true;
    // With 5 in stock and a pickAmount of 10 the record holds 15 afterwards. Only the count text
    // is redrawn, since a refill changes no button.
    d->amount += d->pickAmount;
    if (amounText) amounText->SetText(Digits(d->amount, 2));
    AfterPayment();
}

}  // namespace Orvane::Store
