#include "game/ui/MainMenuController.h"

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/core/SoundController.h"
#include "platform/core/Instance.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane {

void MainMenuController::Screen::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("_Object", _Object);
    f.Field("buttonImage", buttonImage);
    f.Field("normal", normal);
    f.Field("selected", selected);
    f.Field("hasTopBar", hasTopBar);
    f.Field("hasPlayer", hasPlayer);
}

void MainMenuController::ScreenIndex::Describe(platform::Fields& f) {
    f.Field("exit", exit);
    f.Field("menu", menu);
    f.Field("inventory", inventory);
    f.Field("settings", settings);
    f.Field("store", store);
    f.Field("freeSpin", freeSpin);
    f.Field("assualtMission", assualtMission);
    f.Field("loading", loading);
    f.Field("moregame", moregame);
    f.Field("stats", stats);
    f.Field("achievements", achievements);
    f.Field("dailyBonus", dailyBonus);
    f.Field("character", character);
    f.Field("vehicle", vehicle);
    f.Field("lootStore", lootStore);
    f.Field("modeSelection", modeSelection);
    f.Field("sniperMission", sniperMission);
}

MainMenuController* MainMenuController::Instance() { return platform::Instance<MainMenuController>::Get(); }

void MainMenuController::Describe(platform::Fields& f) {
    f.Field("screens", screens);
    f.Field("screenIndex", screenIndex);
    f.Field("totalDollarsText", totalDollarsText);
    f.Field("selectedColor", selectedColor);
    f.Field("normalColor", normalColor);
}

void MainMenuController::Awake() {
    platform::Instance<MainMenuController>::Set(this);
    updateDollarsText();
}

void MainMenuController::Start() { OpenScreen(screenIndex.menu); }

void MainMenuController::OpenScreen(int index) {
    if (index == currentIndex) return;
    previousIndex = currentIndex;
    auto screenAt = [this](int i) -> Screen* {
        return i >= 0 && i < static_cast<int>(screens.size()) ? &screens[static_cast<size_t>(i)] : nullptr;
    };
    if (Screen* old = screenAt(previousIndex); old && old->_Object) {
        old->_Object->SetActive(false);
        if (old->buttonImage) old->buttonImage->colour = normalColor;
    }
    currentIndex = index;
    if (Screen* now = screenAt(index); now && now->_Object) {
        now->_Object->SetActive(true);
        if (now->buttonImage) now->buttonImage->colour = selectedColor;
    }
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Click);
}

void MainMenuController::OnBackToMainMenu() { OpenScreen(screenIndex.menu); }

void MainMenuController::OnExitButtonClicked() {
    OpenScreen(currentIndex == screenIndex.menu ? screenIndex.exit : screenIndex.menu);
}

void MainMenuController::OnLoadingButtonClick() {
    OpenScreen(screenIndex.loading);
    Screen* loadingScreen = screenIndex.loading >= 0 && screenIndex.loading < static_cast<int>(screens.size())
                                ? &screens[static_cast<size_t>(screenIndex.loading)]
                                : nullptr;
    Loading* l =
        loadingScreen && loadingScreen->_Object ? loadingScreen->_Object->GetComponent<Loading>() : nullptr;
    if (!l) {
        spdlog::error("main menu: no loading screen to load \"{}\"", Loading::kGameplayScene);
        return;
    }
    l->LoadScene(std::string(Loading::kGameplayScene));
}

void MainMenuController::updateDollarsText() {
    Generic* g = Generic::Instance();
    dollars = g ? g->Cash() : 0;
    if (totalDollarsText) totalDollarsText->SetText(std::to_string(dollars));
}

void MainMenuController::addCurrency(int val) {
    if (Generic* g = Generic::Instance()) g->SetCash(val);
    updateDollarsText();
}

}  // namespace Orvane
