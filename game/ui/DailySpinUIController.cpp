/*
 * Runs a spin from button press to payout. ButtonPressed checks the wheel and the offer or the
 * balance, then starts the draw with ChoiceRandom; the result comes back through spinComplete,
 * which uses up the free day, pays the prize and opens the reward panel. Button states follow the
 * wheel's spinning() and FreeSpinOffered(), and are set afresh whenever the screen is enabled.
 * Focus on opening is only requested there and given later by Update.
 */
#include "game/ui/DailySpinUIController.h"

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/services/AdsManager.h"
#include "game/ui/DailyBonusController.h"
#include "game/ui/DailyPayout.h"
#include "game/ui/DailySpinData.h"
#include "game/ui/DailySpinManager.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/NoCashPanel.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Orvane {

namespace {
// A pop-up of the menu (the promotion, the welcome cash) keeps the focus while it is open.
bool MenuPopUpOpen() {
    MainMenuController* menu = MainMenuController::Instance();
    return menu && ((menu->promotionScreen && menu->promotionScreen->activeSelf()) ||
                    (menu->welcomeMsgObj && menu->welcomeMsgObj->activeSelf()));
}
}  // namespace

void DailySpinUIController::Describe(platform::Fields& f) {
    f.Field("refBonus", refBonus, {.doc = "the wheel"});
    f.Field("playBtn", playBtn, {.doc = "the free spin"});
    f.Field("buyspinBtn", buyspinBtn, {.doc = "the paid spin"});
    f.Field("rewardPanel", rewardPanel);
    f.Field("rewardText", rewardText);
    f.Field("rewardOkBtn", rewardOkBtn);
    f.Field("noCashPanel", noCashPanel, {.doc = "shown instead of a paid spin the balance cannot pay"});
    f.Field("priceText", priceText);
    f.Field("statusText", statusText);
    f.Field("manager", manager);
}

int DailySpinUIController::spinPrice() const { return DailySpinData::Shared().spinPrice; }

// Without a manager only spinsAvailable counts, so at 0 no free spin is offered.
bool DailySpinUIController::FreeSpinOffered() const {
    return (manager && manager->isSpinAvailable) || spinsAvailable > 0;
}

void DailySpinUIController::Awake() {
    if (!manager) manager = world().FindObjectOfType<DailySpinManager>();
    if (!manager) spdlog::warn("spin screen: no DailySpinManager in the scene; no free spins");
    if (refBonus) refBonus->spinScreen = this;
    // The listeners hold a Ref and test it before use, so a click that arrives after the screen is
    // gone does nothing.
    platform::Ref<DailySpinUIController> self(this);
    if (playBtn)
        playBtn->onClick.AddListener([self] {
            if (self) self->ButtonPressed("Play");
        });
    if (buyspinBtn)
        buyspinBtn->onClick.AddListener([self] {
            if (self) self->ButtonPressed("buySpin");
        });
    if (rewardOkBtn)
        rewardOkBtn->onClick.AddListener([self] {
            if (self) self->rewardOK();
        });
    if (priceText) priceText->SetText(std::to_string(spinPrice()));
}

void DailySpinUIController::OnEnable() {
    // The screen can be shown again while the wheel still turns; both buttons then stay off until
    // spinComplete sets them.
    const bool turning = refBonus && refBonus->spinning();
    if (playBtn) playBtn->SetInteractable(!turning && FreeSpinOffered());
    if (buyspinBtn) buyspinBtn->SetInteractable(!turning);
    Refresh();
    focusNext_ = true;
}

void DailySpinUIController::Update() {
    // The request stays pending while a pop-up is open, so the focus arrives once the pop-up
    // closes.
    if (!focusNext_ || MenuPopUpOpen()) return;
    focusNext_ = false;
    // An open reward panel has to be answered first; after that the free spin is preferred to the
    // paid one whenever it can be pressed.
    if (rewardPanel && rewardPanel->activeSelf())
        Focus(rewardOkBtn.get());
    else if (playBtn && playBtn->IsInteractable())
        Focus(playBtn.get());
    else
        Focus(buyspinBtn.get());
}

// Null and hidden buttons are ignored, so callers may pass any of their optional references.
void DailySpinUIController::Focus(platform::Button* b) {
    if (b && b->gameObject().activeInHierarchy()) b->Select();
}

void DailySpinUIController::Refresh() {
    if (!statusText) return;
    statusText->SetText(FreeSpinOffered() ? "FREE SPIN READY" : "NEXT FREE SPIN TOMORROW");
}

void DailySpinUIController::ButtonPressed(const std::string& action) {
    const bool turning = refBonus && refBonus->spinning();
    if (action == "Play") {
        if (turning || !FreeSpinOffered() || !refBonus) return;
        if (playBtn) playBtn->SetInteractable(false);
        if (buyspinBtn) buyspinBtn->SetInteractable(false);
        // A failed draw leaves both off until the screen is shown again.
        refBonus->ChoiceRandom(true);
    } else if (action == "buySpin") {
        if (turning || !refBonus) return;
        Generic* g = Generic::Instance();
        const int price = spinPrice();
        // A balance equal to the price is enough: with 200 cash and a price of 200 the spin runs
        // and leaves 0. At 199 the no-cash panel opens or, where there is none, the menu's store.
        if (!g || g->Cash() < price) {
            if (noCashPanel) {
                noCashPanel->SetActive(true);
                if (auto* back = noCashPanel->GetComponent<NoCashPanel>(); back && back->backBtn)
                    if (auto* b = back->backBtn->GetComponent<platform::Button>()) Focus(b);
            } else if (MainMenuController* menu = MainMenuController::Instance()) {
                menu->OnStoreButtonClick();
            }
            return;
        }
        // The cash is taken only for a spin that runs.
        if (!refBonus->ChoiceRandom(false)) return;
        // A refused draw has already returned, so unlike the free spin it leaves both buttons
        // usable.
        if (playBtn) playBtn->SetInteractable(false);
        if (buyspinBtn) buyspinBtn->SetInteractable(false);
        // SetCash adds its argument, so the price goes in negative.
        g->SetCash(-price);
        if (MainMenuController* menu = MainMenuController::Instance()) menu->updateDollarsText();
    }
}

void DailySpinUIController::spinComplete(int choice, bool val) {
    // A paid spin passes false and leaves the day's free spin untouched.
    if (val && spinsAvailable <= 0) {
        if (manager)
            manager->UpdateNextDay();
        else
            DailySpinManager::AdvanceStoredDay();  // the scene is closing: the day is used all the same
    }
    // Must follow the day's update: FreeSpinOffered then gives the new answer, and the free button
    // stays off after a free spin.
    if (playBtn) playBtn->SetInteractable(FreeSpinOffered());
    if (buyspinBtn) buyspinBtn->SetInteractable(true);
    Refresh();
    showRewardPopUp(choice);
}

// This pays as well as shows, so a second call with the same ID would grant the prize twice.
void DailySpinUIController::showRewardPopUp(int id) {
    if (const SpinPrize* prize = DailySpinData::Shared().Prize(id)) {
        // Paid before the panel opens, so the prize does not depend on the player pressing OK.
        DailyPayout::AddItem(prize->type, prize->amount);
        if (rewardText) rewardText->SetText(prize->rewardText);
        if (AdsManager::Instance()) AdsManager::SetEvent(kEventPrefix + prize->rewardText);
    } else {
        spdlog::warn("spin screen: prize {} is not in the prize table; nothing paid", id);
    }
    // The panel opens even for an unknown prize, with whatever text it had before.
    if (rewardPanel) rewardPanel->SetActive(true);
    // If the wheel stops while the screen is hidden, no focus is set here; the next OnEnable
    // requests it, and Update finds the panel open and picks OK.
    if (gameObject().activeInHierarchy()) Focus(rewardOkBtn.get());
}

void DailySpinUIController::rewardOK() {
    if (rewardPanel) rewardPanel->SetActive(false);
    Focus(playBtn && playBtn->IsInteractable() ? playBtn.get() : buyspinBtn.get());
}

void DailySpinUIController::OnCancel() {
    MainMenuController* menu = MainMenuController::Instance();
    // Closes one panel per press, the reward first. CancelUsed tells the menu the press was spent;
    // with neither panel open it is not called, and leaving the screen is left to the menu.
    if (rewardPanel && rewardPanel->activeSelf()) {
        rewardOK();
        if (menu) menu->CancelUsed();
    } else if (noCashPanel && noCashPanel->activeSelf()) {
        // The panel's own back action is preferred; hiding the object directly is the fallback
        // when it has no NoCashPanel.
        if (auto* panel = noCashPanel->GetComponent<NoCashPanel>())
            panel->BackButtonPress();
        else
            noCashPanel->SetActive(false);
        Focus(buyspinBtn.get());
        if (menu) menu->CancelUsed();
    }
}

}  // namespace Orvane
