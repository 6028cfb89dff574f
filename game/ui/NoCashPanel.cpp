/*
 * Swaps the store screen for an offer and pays out when a rewarded video reports back.
 * WatchVideoPress subscribes to the shared ad event, OnVideo unsubscribes and pays, and
 * DisablePanel restores the store. `subscribed_` mirrors the event registration, so the two must
 * change together.
 */
#include "game/ui/NoCashPanel.h"

#include <glm/vec3.hpp>

#include "game/core/Generic.h"
#include "game/services/AdsManager.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "platform/data/Fields.h"
#include "platform/ui/Text.h"

namespace Orvane {

namespace {
constexpr const char* kVideoKey = "no-cash-video";
}

void NoCashPanel::Describe(platform::Fields& f) {
    f.Field("backBtn", backBtn);
    f.Field("watchVideoBtn", watchVideoBtn);
    f.Field("details", details);
    f.Field("currentScreen", currentScreen);
    f.Field("itemModels", itemModels);
}

void NoCashPanel::Awake() {
    ButtonHook::Connect(backBtn, this, &NoCashPanel::BackButtonPress);
    ButtonHook::Connect(watchVideoBtn, this, &NoCashPanel::WatchVideoPress);
}

// Resets the text each time, since a failed request may have left the "not available" message in
// it.
void NoCashPanel::OnEnable() {
    if (currentScreen) currentScreen->SetActive(false);
    if (details) details->SetText(kOffer);
}

// The callback captures `this`, so it must not outlive the component.
void NoCashPanel::OnDestroy() {
    if (subscribed_) AdsManager::OnRewardedVideoCallBack().Remove(this, kVideoKey);
    subscribed_ = false;
}

void NoCashPanel::ShowCovered(bool shown) {
    if (itemModels) itemModels->SetActive(shown);
    if (currentScreen) currentScreen->SetActive(shown);
}

void NoCashPanel::BackButtonPress() {
    ShowCovered(true);
    gameObject().SetActive(false);
}

void NoCashPanel::WatchVideoPress() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->HasRewardedVideo()) {
        if (details) details->SetText(kNoVideo);
        return;
    }
    // Pressing again before a result arrives must not register a second callback, or one video
    // would pay twice.
    if (!subscribed_) {
        AdsManager::OnRewardedVideoCallBack().Add(
            this, kVideoKey,
            [this](RewardVideoResults r, RewardType t, int amount) { OnVideo(r, t, amount); });
        subscribed_ = true;
    }
    ads->ShowRewardedVideo(RewardType::Cash, 100);
}

// Unsubscribes before checking the result, so a failed video also leaves the panel ready for
// another try. In that case the panel stays open and nothing is paid.
void NoCashPanel::OnVideo(RewardVideoResults result, RewardType type, int amount) {
    AdsManager::OnRewardedVideoCallBack().Remove(this, kVideoKey);
    subscribed_ = false;
    if (result != RewardVideoResults::Completed || type != RewardType::Cash) return;
    if (MainMenuController* menu = MainMenuController::Instance())
        menu->showAddCurrencyParticles(glm::vec3(0), amount, 0);
    else if (Generic* g = Generic::Instance())
        g->SetCash(amount);  // no counter to fly to: the paid video still pays
    Invoke("DisablePanel", 1, [this] { DisablePanel(); });
}

void NoCashPanel::DisablePanel() {
    if (MainMenuController* menu = MainMenuController::Instance()) menu->ShowTopBar();
    ShowCovered(true);
    gameObject().SetActive(false);
}

}  // namespace Orvane
