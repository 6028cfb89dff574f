/*
 * Lets the player browse the commandos, buy and select them, and change their tint and
 * accessories. tempIndex names the commando on show, and Shown() turns it into the shared
 * CharacterAsset record. A change of tint or accessory is written to that record first, and Dress
 * then applies the character to the turntable model again. Accessory cards are made on the first
 * visit to a commando and later hidden and shown. Browsing leaves the played commando in the game
 * data alone; selecting an owned one stores it.
 */
#include "game/store/CharacterSelection.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/player/CharacterAsset.h"
#include "game/player/CustomCharacter.h"
#include "game/services/AdsManager.h"
#include "game/store/CharacterItem.h"
#include "game/store/CustomCharacterUI.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/NoCashPanel.h"
#include "platform/core/Instance.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/EnumTable.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Orvane::Inventory {

namespace {

// The game data's choice, or the first commando before a game state exists.
PlayerType ChosenType() {
    if (Generic* g = Generic::Instance()) return g->gameData.playerType;
    // Needs at least one commando in the list, as front() has nothing to return from an empty one.
    return CharacterAsset::All().front().playerType;
}

// Stats are read as percentages: 75 fills 0.75 of the bar, 130 is drawn full and -5 empty.
void Fill(const platform::Ref<platform::Image>& bar, int stat) {
    if (bar) bar->SetFillAmount(static_cast<float>(std::clamp(stat, 0, 100)) / 100.0f);
}

// Passes over an object that is inactive itself or under an inactive parent, so callers show a
// panel before they move the focus into it.
void Focus(const platform::Ref<platform::GameObject>& o) {
    if (o && o->activeInHierarchy())
        if (auto* s = o->GetComponent<platform::Selectable>()) s->Select();
}

}  // namespace

void CharacterSelection::Properties::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("buttonText", buttonText);
    f.Field("price", price, {.doc = "the price of a commando not yet owned, else \"owned\""});
    f.Field("health", health);
    f.Field("energy", energy);
    f.Field("power", power);
    f.Field("shield", shield);
    f.Field("speed", speed);
}

CharacterSelection* CharacterSelection::Instance() { return platform::Instance<CharacterSelection>::Get(); }

void CharacterSelection::Describe(platform::Fields& f) {
    f.Field("properties", properties);
    f.Field("model", model, {.doc = "the menu's turntable commando, dressed as the shown one"});
    f.Field("prevButton", prevButton);
    f.Field("nextButton", nextButton);
    f.Field("selectButton", selectButton);
    f.Field("noCashPanel", noCashPanel);
    f.Field("itemsPanel", itemsPanel, {.doc = "where the shown commando's accessory cards are made"});
    f.Field("itemTemplate", itemTemplate, {.doc = "the accessory card template"});
    f.Field("colourButtons", colourButtons, {.doc = "the outfit tint buttons, in the order of the tints"});
    f.Field("customiseButton", customiseButton);
    f.Field("cardView", cardView, {.doc = "what the customisation view covers while it is open"});
    f.Field("customiseView", customiseView);
}

void CharacterSelection::Awake() {
    platform::Instance<CharacterSelection>::Set(this);
    ButtonHook::Connect(prevButton, this, &CharacterSelection::OnPrevButtonClick);
    ButtonHook::Connect(nextButton, this, &CharacterSelection::OnNextButtonClick);
    ButtonHook::Connect(selectButton, this, &CharacterSelection::OnSelectButtonClick);
    ButtonHook::Connect(customiseButton, this, &CharacterSelection::OnCustomiseButtonClick);
    // The listeners hold a Ref and test it, so a press that comes after the screen is gone does
    // nothing.
    const platform::Ref<CharacterSelection> self(this);
    for (size_t i = 0; i < colourButtons.size(); ++i)
        if (colourButtons[i])
            if (auto* b = colourButtons[i]->GetComponent<platform::Button>())
                b->onClick.AddListener([self, i] {
                    if (self) self->SetColor(static_cast<int>(i));
                });
    // One list of cards and one made-already flag for each commando, both indexed by tempIndex.
    const size_t n = CharacterAsset::All().size();
    cards_.resize(n);
    hasItem_.assign(n, false);
    PaintSwatches();
}

void CharacterSelection::OnDestroy() {
    // Clears the registration only while it is still this screen's, so that another one registered
    // since then is kept.
    if (platform::Instance<CharacterSelection>::Get() == this)
        platform::Instance<CharacterSelection>::Clear();
}

void CharacterSelection::OnEnable() {
    CloseNoCash();
    CloseCustomise();
    // The screen opens on the commando being played.
    const auto& all = CharacterAsset::All();
    const PlayerType chosen = ChosenType();
    // Stays 0, the first commando, when the chosen type is not in the list.
    int index = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].playerType == chosen) index = static_cast<int>(i);
    tempIndex = -1;
    SetPlayer(index);
}

void CharacterSelection::OnDisable() {
    CloseNoCash();
    CloseCustomise();
    // Browsing is not choosing: the turntable wears the played commando again.
    Dress(ChosenType());
}

// Returns a pointer into the shared list, so what callers write through it outlasts this screen.
// It is null while no valid index is set, and callers test for that.
CharacterDetail* CharacterSelection::Shown() const {
    auto& all = CharacterAsset::All();
    if (tempIndex < 0 || tempIndex >= static_cast<int>(all.size())) return nullptr;
    return &all[static_cast<size_t>(tempIndex)];
}

void CharacterSelection::SetPlayer(int index) {
    if (index < 0 || index >= static_cast<int>(CharacterAsset::All().size())) return;
    // The old cards are hidden before tempIndex moves, because ShowItem works on whichever
    // commando tempIndex names.
    if (Shown()) ShowItem(false);
    tempIndex = index;
    properties.prevIndex = index;
    Draw();
    if (CharacterDetail* d = Shown()) Dress(d->playerType);
    AddItems();
}

// The first visit to a commando makes its cards; later visits only show them again.
void CharacterSelection::AddItems() {
    CharacterDetail* d = Shown();
    if (!d || static_cast<size_t>(tempIndex) >= cards_.size()) return;
    const auto i = static_cast<size_t>(tempIndex);
    if (hasItem_[i]) {
        ShowItem(true);
        return;
    }
    // Marked before the cards are made, so a broken template is reported once and not tried again
    // at each visit.
    hasItem_[i] = true;
    if (!itemsPanel) return;
    for (const UI_Inventory& offered : d->inventories) {
        platform::DataErrors errors;
        platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(
            world(), itemTemplate, &itemsPanel->transform(), errors);
        CharacterItem* card = o ? o->GetComponent<CharacterItem>() : nullptr;
        if (!card) {
            spdlog::error("character screen: \"{}\" makes no accessory card", itemTemplate);
            for (const auto& e : errors) spdlog::error("  {}", e.ToString());
            // An object made without a CharacterItem would stay in the panel as a dead card, so it
            // is destroyed before giving up.
            if (o) world().Destroy(*o);
            return;
        }
        o->name = platform::EnumName(offered.type);
        o->transform().SetLocalScale(glm::vec3(1));
        o->SetActive(true);
        card->SetDetail(offered.type, offered.icon, offered.name);
        // What was put on earlier in the run stays on: the card says so.
        card->ShowWorn(d->Wears(offered.type));
        cards_[i].emplace_back(card);
    }
}

void CharacterSelection::ShowItem(bool shown) {
    if (tempIndex < 0 || static_cast<size_t>(tempIndex) >= cards_.size()) return;
    for (auto& card : cards_[static_cast<size_t>(tempIndex)])
        if (card) card->gameObject().SetActive(shown);
}

// Searches just the shown commando's cards and returns null when it has none for this type.
CharacterItem* CharacterSelection::CardOf(Enum::InventoryType type) const {
    if (tempIndex < 0 || static_cast<size_t>(tempIndex) >= cards_.size()) return nullptr;
    for (const auto& card : cards_[static_cast<size_t>(tempIndex)])
        if (card && card->myType == type) return card.get();
    return nullptr;
}

// Ignores an accessory the shown commando does not offer. For one whose similarType is worn, the
// new type is added, the similar one is taken off, and the model is dressed last with the final
// list.
void CharacterSelection::Apply(Enum::InventoryType type) {
    CharacterDetail* d = Shown();
    const InventoryProps* prop = d ? d->PropOf(type) : nullptr;
    if (!prop) return;
    // Asked first, so that applying a worn accessory again does not list it twice.
    if (!d->Wears(type)) d->selectedInventory.push_back(type);
    RemoveSimillarInventory(prop->similarType);
    Dress(d->playerType);
}

void CharacterSelection::Remove(Enum::InventoryType type) {
    CharacterDetail* d = Shown();
    if (!d || !d->PropOf(type)) return;
    std::erase(d->selectedInventory, type);
    Dress(d->playerType);
}

void CharacterSelection::RemoveSimillarInventory(Enum::InventoryType type) {
    CharacterDetail* d = Shown();
    if (!d || type == Enum::InventoryType::None || !d->Wears(type)) return;
    // Pressing the card takes the accessory off and turns its face in one go; calling Remove alone
    // would leave the face saying it is worn. Remove is the way for an accessory without a card or
    // whose card already shows it as off. Neither way looks for further similar ones, so this does
    // not recurse.
    if (CharacterItem* card = CardOf(type); card && card->isApply)
        card->OnItemClick();
    else
        Remove(type);
}

// `id` is an index into the tints and also the position of the pressed button, so both lists must
// keep the same order. A button beyond the last tint does nothing.
void CharacterSelection::SetColor(int id) {
    CharacterDetail* d = Shown();
    const auto& tints = CharacterAsset::OutfitTints();
    if (!d || id < 0 || id >= static_cast<int>(tints.size())) return;
    d->tint = id;
    Dress(d->playerType);
    AdsManager::SetEvent("Character Selection Change Texture " + std::to_string(id));
}

void CharacterSelection::PaintSwatches() {
    // The swatch inside each tint button is painted from the tints, so the data never disagrees.
    const auto& tints = CharacterAsset::OutfitTints();
    // Stops at the shorter of the two lists; the swatch has to be the button's first child, or the
    // button keeps its own look.
    for (size_t i = 0; i < colourButtons.size() && i < tints.size(); ++i) {
        platform::GameObject* b = colourButtons[i].get();
        if (!b || b->transform().children().empty()) continue;
        if (auto* swatch = b->transform().children().front()->gameObject().GetComponent<platform::Image>())
            swatch->colour = glm::vec4(tints[i], 1.0f);
    }
}

void CharacterSelection::OnCustomiseButtonClick() {
    CustomCharacterUI* view = customiseView.get();
    if (!view) return;
    CloseNoCash();
    // The view gets the turntable model and is made active before Open runs.
    view->character = model;
    if (cardView) cardView->SetActive(false);
    view->gameObject().SetActive(true);
    view->Open();
}

void CharacterSelection::CloseCustomise() {
    CustomCharacterUI* view = customiseView.get();
    // Returning when the view is already closed lets OnEnable and OnDisable call this freely
    // without moving the focus.
    if (!view || !view->gameObject().activeSelf()) return;
    view->gameObject().SetActive(false);
    // The cards come back before the focus moves, since Focus skips a button that is not active in
    // the hierarchy.
    if (cardView) cardView->SetActive(true);
    Focus(customiseButton);
}

bool CharacterSelection::CustomiseOpen() const {
    return customiseView && customiseView->gameObject().activeSelf();
}

// Wraps around at the end: with 4 commandos, 3 goes to (3 + 1) % 4 = 0. An index of -1 counts as
// 0.
void CharacterSelection::OnNextButtonClick() {
    const int n = static_cast<int>(CharacterAsset::All().size());
    if (n > 0) SetPlayer((std::max(tempIndex, 0) + 1) % n);
}

void CharacterSelection::OnPrevButtonClick() {
    const int n = static_cast<int>(CharacterAsset::All().size());
    // Adding n keeps the left side from going negative, where % would give -1: with 4 commandos, 0
    // goes to (0 + 4 - 1) % 4 = 3.
    if (n > 0) SetPlayer((std::max(tempIndex, 0) + n - 1) % n);
}

// Derives the price text and button label from ownership and the played commando, so it has to run
// again after a purchase or a selection. An unowned commando priced 500 shows "PRICE 500".
void CharacterSelection::Draw() {
    CharacterDetail* d = Shown();
    if (!d) return;
    if (properties.name) properties.name->SetText(d->name);
    Fill(properties.health, d->health);
    Fill(properties.energy, d->energy);
    Fill(properties.power, d->power);
    Fill(properties.shield, d->shield);
    Fill(properties.speed, d->speed);
    const bool owned = CharacterAsset::Owned(*d);
    if (properties.price) properties.price->SetText(owned ? kOwned : "PRICE " + std::to_string(d->price));
    const char* label = !owned ? kBuy : d->playerType == ChosenType() ? kSelected : kSelect;
    if (properties.buttonText) properties.buttonText->SetText(label);
}

// Passes the type alone, so tint and accessories must already be in the record when this is
// called.
void CharacterSelection::Dress(PlayerType type) {
    if (CustomCharacter* c = model.get()) c->ApplyCharacter(type);
}

void CharacterSelection::OnSelectButtonClick() {
    CharacterDetail* d = Shown();
    if (!d) return;
    MainMenuController* menu = MainMenuController::Instance();
    // A press on an unowned commando buys it and stops there; it takes a second press to select
    // it.
    if (!CharacterAsset::Owned(*d)) {
        switch (CharacterAsset::Buy(*d)) {
            case CharacterAsset::BuyResult::Bought:
                AdsManager::SetEvent("Character Selection Buy " + d->name);
                if (menu) {
                    menu->updateDollarsText();
                    menu->showSpendCurrencyParticles();
                }
                Draw();
                break;
            case CharacterAsset::BuyResult::ShortOfCash:
                if (noCashPanel) {
                    // Shown before Focus is called, which would otherwise skip the panel's back
                    // button as inactive.
                    noCashPanel->SetActive(true);
                    if (auto* panel = noCashPanel->GetComponent<NoCashPanel>()) Focus(panel->backBtn);
                } else {
                    spdlog::warn("CharacterSelection: short of cash for {} and no no-cash panel to say so",
                                 d->name);
                }
                break;
            case CharacterAsset::BuyResult::AlreadyOwned:
                break;
        }
        return;
    }
    Generic* g = Generic::Instance();
    if (!g) {
        spdlog::warn("CharacterSelection: no game state; {} is not stored as the played commando", d->name);
        return;
    }
    // Stored before Draw, because the label compares the shown commando with the game data's
    // choice.
    g->gameData.playerType = d->playerType;
    AdsManager::SetEvent("Character Selection Select " + d->name);
    Draw();
    if (menu) menu->OnInventoryButtonClick();
}

void CharacterSelection::CloseNoCash() {
    // A missing or closed panel is left alone, so this can be called whether or not it is up.
    if (!noCashPanel || !noCashPanel->activeSelf()) return;
    if (auto* panel = noCashPanel->GetComponent<NoCashPanel>())
        panel->BackButtonPress();  // shows what it covered again
    else
        noCashPanel->SetActive(false);
}

// Closes one layer at a time: the customisation view first, then the no-cash panel, and with
// neither open the press goes to the menu's exit. CancelUsed tells the menu that the press was
// spent here, so it is called just when something was closed.
void CharacterSelection::OnCancel() {
    MainMenuController* menu = MainMenuController::Instance();
    if (CustomiseOpen()) {
        CloseCustomise();
        if (menu) menu->CancelUsed();
        return;
    }
    if (noCashPanel && noCashPanel->activeSelf()) {
        CloseNoCash();
        Focus(selectButton);
        if (menu) menu->CancelUsed();
        return;
    }
    if (menu) menu->OnExitButtonClicked();
}

// Passes the press to the character screen, which knows what is open; without one the menu's exit
// handles it directly.
void CharacterCancel::OnCancel() {
    if (CharacterSelection* screen = CharacterSelection::Instance())
        screen->OnCancel();
    else if (MainMenuController* menu = MainMenuController::Instance())
        menu->OnExitButtonClicked();
}

}  // namespace Orvane::Inventory
