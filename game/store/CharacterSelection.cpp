#include "game/store/CharacterSelection.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/player/CharacterAsset.h"
#include "game/player/CustomCharacter.h"
#include "game/services/AdsManager.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/NoCashPanel.h"
#include "platform/core/Instance.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Orvane::Inventory {

namespace {

// The game data's choice, or the first commando before a game state exists.
PlayerType ChosenType() {
    if (Generic* g = Generic::Instance()) return g->gameData.playerType;
    return CharacterAsset::All().front().playerType;
}

void Fill(const platform::Ref<platform::Image>& bar, int stat) {
    if (bar) bar->SetFillAmount(static_cast<float>(std::clamp(stat, 0, 100)) / 100.0f);
}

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
}

void CharacterSelection::Awake() {
    platform::Instance<CharacterSelection>::Set(this);
    ButtonHook::Connect(prevButton, this, &CharacterSelection::OnPrevButtonClick);
    ButtonHook::Connect(nextButton, this, &CharacterSelection::OnNextButtonClick);
    ButtonHook::Connect(selectButton, this, &CharacterSelection::OnSelectButtonClick);
}

void CharacterSelection::OnDestroy() {
    if (platform::Instance<CharacterSelection>::Get() == this)
        platform::Instance<CharacterSelection>::Clear();
}

void CharacterSelection::OnEnable() {
    CloseNoCash();
    // The screen opens on the commando being played.
    const auto& all = CharacterAsset::All();
    const PlayerType chosen = ChosenType();
    int index = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].playerType == chosen) index = static_cast<int>(i);
    tempIndex = -1;
    SetPlayer(index);
}

void CharacterSelection::OnDisable() {
    CloseNoCash();
    // Browsing is not choosing: the turntable wears the played commando again.
    Dress(ChosenType());
}

CharacterDetail* CharacterSelection::Shown() const {
    auto& all = CharacterAsset::All();
    if (tempIndex < 0 || tempIndex >= static_cast<int>(all.size())) return nullptr;
    return &all[static_cast<size_t>(tempIndex)];
}

void CharacterSelection::SetPlayer(int index) {
    if (index < 0 || index >= static_cast<int>(CharacterAsset::All().size())) return;
    tempIndex = index;
    properties.prevIndex = index;
    Draw();
    if (CharacterDetail* d = Shown()) Dress(d->playerType);
}

void CharacterSelection::OnNextButtonClick() {
    const int n = static_cast<int>(CharacterAsset::All().size());
    if (n > 0) SetPlayer((std::max(tempIndex, 0) + 1) % n);
}

void CharacterSelection::OnPrevButtonClick() {
    const int n = static_cast<int>(CharacterAsset::All().size());
    if (n > 0) SetPlayer((std::max(tempIndex, 0) + n - 1) % n);
}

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

void CharacterSelection::Dress(PlayerType type) {
    if (CustomCharacter* c = model.get()) c->ApplyCharacter(type);
}

void CharacterSelection::OnSelectButtonClick() {
    CharacterDetail* d = Shown();
    if (!d) return;
    MainMenuController* menu = MainMenuController::Instance();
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
    g->gameData.playerType = d->playerType;
    AdsManager::SetEvent("Character Selection Select " + d->name);
    Draw();
    if (menu) menu->OnInventoryButtonClick();
}

void CharacterSelection::CloseNoCash() {
    if (!noCashPanel || !noCashPanel->activeSelf()) return;
    if (auto* panel = noCashPanel->GetComponent<NoCashPanel>())
        panel->BackButtonPress();  // shows what it covered again
    else
        noCashPanel->SetActive(false);
}

void CharacterSelection::OnCancel() {
    MainMenuController* menu = MainMenuController::Instance();
    if (noCashPanel && noCashPanel->activeSelf()) {
        CloseNoCash();
        Focus(selectButton);
        if (menu) menu->CancelUsed();
        return;
    }
    if (menu) menu->OnExitButtonClicked();
}

void CharacterCancel::OnCancel() {
    if (CharacterSelection* screen = CharacterSelection::Instance())
        screen->OnCancel();
    else if (MainMenuController* menu = MainMenuController::Instance())
        menu->OnExitButtonClicked();
}

}  // namespace Orvane::Inventory
