/*
 * Works out in Start whether the bonus is due by comparing a stored moment with the clock, then
 * schedules two callbacks, one to open the screen and one to refresh the panel's cards. The
 * lasting state is three preference keys; rewardDue_ holds the answer for this run of the scene,
 * raised by Start and cleared by RewardCollected. Collecting writes the keys that the next Start
 * reads.
 */
#include "game/ui/CheckDailyBonuns.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "game/services/GameClock.h"
#include "game/ui/DailyBonusUiController.h"
#include "game/ui/DailyPayout.h"
#include "game/ui/DailyTime.h"
#include "game/ui/MainMenuController.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"

namespace Orvane {

using platform::Prefs;

void CheckDailyBonuns::Describe(platform::Fields& f) {
    f.Field("DailyBonus", DailyBonus, {.doc = "the daily bonus panel"});
    f.Field("refDailyBonusUIController", refDailyBonusUIController,
            {.doc = "found on DailyBonus when unset"});
}

void CheckDailyBonuns::Awake() {
    if (!refDailyBonusUIController && DailyBonus)
        refDailyBonusUIController = DailyBonus->GetComponentInChildren<DailyBonusUiController>(true);
}

void CheckDailyBonuns::Start() {
    // Only the key's presence counts, not its value: until the first collection writes it, each
    // start stamps the time and goes on to offer the bonus.
    if (!Prefs::HasKey(kHasLoginKey)) {
        ResetTime();
    } else {
        const auto stored = DailyTime::Decode(Prefs::GetString(kTimeKey));
        // An unreadable moment falls through to the due path, and collecting then replaces it with
        // a fresh one.
        if (!stored) {
            spdlog::warn("daily bonus: the stored moment \"{}\" is unreadable; the bonus is due",
                         Prefs::GetString(kTimeKey));
        } else if (GameClock::Now() - *stored <= std::chrono::hours(24)) {
            // Exactly 24 hours still counts as too early; rewardDue_ stays false and neither
            // callback is scheduled.
            return;
        }
    }
    rewardDue_ = true;
    // The delayed calls test this reference before use, in case the component is gone when they
    // run.
    platform::Ref<CheckDailyBonuns> self(this);
    Invoke("ShowDailyBonusPopUp", kDelay, [self] {
        if (self) self->ShowDailyBonusPopUp();
    });
    Invoke("ShowRewardButton", kDelay, [self] {
        if (self) self->ShowRewardButton();
    });
}

void CheckDailyBonuns::ShowDailyBonusPopUp() {
    MainMenuController* menu = MainMenuController::Instance();
    if (!menu) return;
    // A player who already went elsewhere (or a screen asked for on the command line) is not pulled
    // away: today's card still waits on the daily bonus screen.
    if (menu->currentIndex != menu->screenIndex.menu || !MainMenuController::StartScreen().empty()) return;
    // The promotion or the welcome cash on top keeps the focus: the bonus waits until it is closed.
    if ((menu->promotionScreen && menu->promotionScreen->activeSelf()) ||
        (menu->welcomeMsgObj && menu->welcomeMsgObj->activeSelf())) {
        platform::Ref<CheckDailyBonuns> self(this);
        // Each retry runs all the checks above again, so leaving the menu in the meantime ends the
        // retries.
        Invoke("ShowDailyBonusPopUp", kRetry, [self] {
            if (self) self->ShowDailyBonusPopUp();
        });
        return;
    }
    menu->OnDailyBonusButtonClick();
}

void CheckDailyBonuns::ShowRewardButton() {
    if (refDailyBonusUIController) refDailyBonusUIController->ActiveRewardImage();
}

int CheckDailyBonuns::CurrentGiftStatus() const {
    const int status = Prefs::GetInt(kGiftKey, 0);
    if (status < 0 || status >= DailyBonusData::kCycleDays) {
        spdlog::warn("daily bonus: stored day {} is outside the cycle; the cycle starts again", status);
        return 0;
    }
    return status;
}

void CheckDailyBonuns::RewardCollected(DailyRewardType type) {
    Prefs::SetInt(kHasLoginKey, 0);
    // Read before the counter moves, because the wrap at the end depends on the day being paid.
    const int old = CurrentGiftStatus();
    Prefs::SetInt(kGiftKey, old + 1);
    using Enum::InventoryType;
    switch (type) {
        case DailyRewardType::Cash:
            DailyPayout::AddCash(100);
            break;
        case DailyRewardType::DefuseKit:
            DailyPayout::AddItem(InventoryType::DefuseKit, 2);
            break;
        case DailyRewardType::EnergyDrink:
            DailyPayout::AddItem(InventoryType::Drinks, 60);
            break;
        case DailyRewardType::FreeSpin:
            break;  // the card promises a spin the wheel does not give
        case DailyRewardType::Grenade:
            DailyPayout::AddItem(InventoryType::Grenade, 3);
            break;
        case DailyRewardType::Pistol:
            DailyPayout::AddItem(InventoryType::Pistol, 70);
            break;
        case DailyRewardType::Health:
            DailyPayout::AddItem(InventoryType::Health, 100);
            break;
        case DailyRewardType::Sniper:
            DailyPayout::Buy(InventoryType::AWP48);
            break;
    }
    // The last card has index 8: the counter was just set to 9, outside the cycle, and goes back
    // to 0 here.
    if (old >= DailyBonusData::kCycleDays - 1) Prefs::SetInt(kGiftKey, 0);
    ResetTime();
    // Only Start raises this again, so the next card needs a new start as well as the 24 hours.
    rewardDue_ = false;
}

void CheckDailyBonuns::ResetTime() { Prefs::SetString(kTimeKey, DailyTime::Encode(GameClock::Now())); }

}  // namespace Orvane
