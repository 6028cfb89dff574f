/*
 * Runs the store's weapon tabs, cash line and no-cash panel, and keeps the item models visible
 * only while they are wanted. Enabling the store opens the first tab and refreshes the cash;
 * disabling it hides tabs and models again. selectedWeaponPanel is the shared state:
 * OpenWeaponPanel sets it, and each StoreTabButton reads it to choose its colour and calls back
 * into the store when clicked.
 */
#include "game/store/InventoryStore.h"

#include <cstdio>

#include "game/core/Generic.h"
#include "game/services/AdsManager.h"
#include "game/store/ItemGroupHandler.h"
#include "game/store/ItemModels.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/NoCashPanel.h"
#include "platform/core/Instance.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane::Store {

InventoryStore* InventoryStore::Instance() { return platform::Instance<InventoryStore>::Get(); }

void InventoryStore::Describe(platform::Fields& f) {
    f.Field("PlayButton", PlayButton);
    f.Field("totalCash", totalCash);
    f.Field("noCashPanel", noCashPanel);
    f.Field("itemModels", itemModels);
    f.Field("itemGroupHandlers", itemGroupHandlers);
}

void InventoryStore::Awake() {
    InventoryStore* current = platform::Instance<InventoryStore>::Get();
    // The first store registered stays the shared instance; a second one does not replace it.
    if (!current || current == this) platform::Instance<InventoryStore>::Set(this);
    // An inventory that is already set is kept; it is taken from Generic only when a main menu
    // exists.
    if (!inventory && MainMenuController::Instance())
        if (Generic* g = Generic::Instance()) inventory = g->ivDetail;
    ButtonHook::Connect(PlayButton, this, &InventoryStore::OnPlayButtonClick);
    // The no-cash panel brings the models back when it closes; the scene may give it only to the store.
    if (noCashPanel && itemModels)
        if (auto* panel = noCashPanel->GetComponent<NoCashPanel>(); panel && !panel->itemModels)
            panel->itemModels = platform::Ref<platform::GameObject>(&itemModels->gameObject());
}

void InventoryStore::OnDestroy() {
    // Only the registered store clears the instance, so destroying another one leaves it in place.
    if (platform::Instance<InventoryStore>::Get() == this) platform::Instance<InventoryStore>::Clear();
}

void InventoryStore::OnEnable() {
    if (noCashPanel) noCashPanel->SetActive(false);
    // Creates the key only when it is missing; a stored value is not overwritten.
    if (!platform::Prefs::HasKey("FirstTime")) platform::Prefs::SetInt("FirstTime", 0);
    ShowModels(true);
    // Reset first, because OpenWeaponPanel returns at once when asked for the tab it believes is
    // open, and tab 0 would then stay hidden.
    selectedWeaponPanel = -1;
    OpenWeaponPanel(0);
    UpdateCash();
}

void InventoryStore::OnDisable() {
    for (auto& h : itemGroupHandlers)
        if (h) h->gameObject().SetActive(false);
    selectedWeaponPanel = -1;
    ShowModels(false);
}

// Exactly one tab is left active. An index outside the list is ignored and the open tab stays; an
// empty slot still becomes the selected one, but shows nothing and sends no events.
void InventoryStore::OpenWeaponPanel(int weaponsPanelIndex) {
    if (weaponsPanelIndex == selectedWeaponPanel) return;
    if (weaponsPanelIndex < 0 || static_cast<size_t>(weaponsPanelIndex) >= itemGroupHandlers.size()) return;
    if (selectedWeaponPanel >= 0 && static_cast<size_t>(selectedWeaponPanel) < itemGroupHandlers.size())
        if (auto& open = itemGroupHandlers[static_cast<size_t>(selectedWeaponPanel)])
            open->gameObject().SetActive(false);
    // Every other tab is hidden too: a scene may leave several tabs active.
    for (size_t i = 0; i < itemGroupHandlers.size(); ++i)
        if (itemGroupHandlers[i] && i != static_cast<size_t>(weaponsPanelIndex))
            itemGroupHandlers[i]->gameObject().SetActive(false);
    if (auto& tab = itemGroupHandlers[static_cast<size_t>(weaponsPanelIndex)]) {
        tab->gameObject().SetActive(true);
        AdsManager::CustomEvent("Inventory Store");
        AdsManager::CustomEvent(tab->gameObject().name);
    }
    selectedWeaponPanel = weaponsPanelIndex;
}

void InventoryStore::UpdateCash() {
    if (!totalCash) return;
    Generic* g = Generic::Instance();
    char buf[32];
    // Pads to at least two digits: 0 gives "00", 5 gives "05" and 1250 stays "1250". Without
    // Generic the line reads "00".
    std::snprintf(buf, sizeof buf, "%02d", g ? g->Cash() : 0);
    totalCash->SetText(buf);
}

void InventoryStore::OnPlayButtonClick() {
    if (MainMenuController* menu = MainMenuController::Instance()) menu->OnMissionButtonClick();
}

void InventoryStore::ShowNoCash() {
    if (noCashPanel) noCashPanel->SetActive(true);
    // The models are hidden while the panel is up; closing the panel brings them back through the
    // reference given in Awake.
    ShowModels(false);
}

void InventoryStore::ShowModels(bool shown) {
    if (itemModels) itemModels->gameObject().SetActive(shown);
}

void StoreTabButton::Describe(platform::Fields& f) {
    f.Field("store", store);
    f.Field("index", index, {.min = 0});
    f.Field("openColour", openColour, {.min = 0, .max = 1});
    f.Field("closedColour", closedColour, {.min = 0, .max = 1});
}

void StoreTabButton::Awake() {
    // A button placed under the store needs no reference of its own; the nearest store above it is
    // used.
    if (!store) store = platform::Ref<InventoryStore>(gameObject().GetComponentInParent<InventoryStore>());
    ButtonHook::Connect(platform::Ref<platform::GameObject>(&gameObject()), this, &StoreTabButton::OnClick);
}

// The colour is read from the store's state each frame, so it also follows tabs opened by code,
// such as the first one in OnEnable. With nothing selected the store holds -1, which matches no
// index from 0 up, so the button shows its closed colour.
void StoreTabButton::Update() {
    auto* image = gameObject().GetComponent<platform::Image>();
    if (!image) return;
    const bool open = store && store->selectedWeaponPanel == index;
    image->colour = open ? openColour : closedColour;
}

void StoreTabButton::OnClick() {
    if (store) store->OpenWeaponPanel(index);
}

}  // namespace Orvane::Store
