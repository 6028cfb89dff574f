/*
 * Draws the cards from the cycle's counter and the due flag, and passes a click on today's card to
 * CheckDailyBonuns, which pays it. Bind comes before any drawing, because it finds that component,
 * fills the cards and connects their buttons. Refresh then sets the looks and asks for focus,
 * which Update gives once no pop-up is open.
 */
#include "game/ui/DailyBonusUiController.h"

#include <spdlog/spdlog.h>

#include "game/core/SoundController.h"
#include "game/ui/CheckDailyBonuns.h"
#include "game/ui/DailyBonusData.h"
#include "game/ui/DailyBonusReward.h"
#include "game/ui/MainMenuController.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"

namespace Orvane {

namespace {
// A pop-up of the menu (the promotion, the welcome cash) keeps the focus while it is open.
bool MenuPopUpOpen() {
    MainMenuController* menu = MainMenuController::Instance();
    return menu && ((menu->promotionScreen && menu->promotionScreen->activeSelf()) ||
                    (menu->welcomeMsgObj && menu->welcomeMsgObj->activeSelf()));
}
}  // namespace

void DailyBonusUiController::Describe(platform::Fields& f) {
    f.Field("rewardDays", rewardDays, {.doc = "the day cards, in the cycle's order"});
    f.Field("refCheckDailyBonus", refCheckDailyBonus);
}

void DailyBonusUiController::Awake() { Bind(); }

// The panel can be asked to offer today's card before it first shows, so binding runs on first use.
void DailyBonusUiController::Bind() {
    if (bound_) return;
    // Awake, OnEnable and ActiveRewardImage all get here; a second pass would add another click
    // listener to each card.
    bound_ = true;
    if (!refCheckDailyBonus) refCheckDailyBonus = world().FindObjectOfType<CheckDailyBonuns>();
    if (!refCheckDailyBonus) spdlog::warn("daily bonus panel: no CheckDailyBonuns in the scene");
    const auto& days = DailyBonusData::Shared().days;
    if (days.size() != rewardDays.size())
        spdlog::warn("daily bonus panel: {} cards for {} days of data", rewardDays.size(), days.size());
    platform::Ref<DailyBonusUiController> self(this);
    for (size_t i = 0; i < rewardDays.size(); ++i) {
        DailyBonusReward* card = rewardDays[i].get();
        if (!card) continue;
        if (i < days.size()) card->SetDay(days[i]);
        // The handler counts days from 1: card 0 reports day 1, and RewardCollected_Day subtracts
        // the 1 again.
        const int day = static_cast<int>(i) + 1;
        if (card->button)
            card->button->onClick.AddListener([self, day] {
                if (self) self->RewardCollected_Day(day);
            });
    }
}

void DailyBonusUiController::OnEnable() {
    Bind();
    Refresh();
}

void DailyBonusUiController::Refresh() {
    const int status = refCheckDailyBonus ? refCheckDailyBonus->CurrentGiftStatus() : 0;
    const int n = static_cast<int>(rewardDays.size());
    for (int i = 0; i < n; ++i) {
        DailyBonusReward* card = rewardDays[static_cast<size_t>(i)].get();
        if (!card) continue;
        // With a counter of 3, cards 0 to 2 show as collected and the rest as locked; card 3
        // becomes selected below only if the bonus is due.
        if (i < status)
            card->Unlocked();
        else
            card->Locked();
    }
    if (refCheckDailyBonus && refCheckDailyBonus->rewardDue() && status < n)
        if (DailyBonusReward* today = rewardDays[static_cast<size_t>(status)].get()) {
            today->Selected();
            focusToday_ = true;
        }
}

// After the menu's own focus of the opening frame, and never from under a pop-up.
void DailyBonusUiController::Update() {
    // The request stays pending while a pop-up is open, and is used up by one attempt after it
    // closes.
    if (!focusToday_ || MenuPopUpOpen()) return;
    focusToday_ = false;
    const int status = refCheckDailyBonus ? refCheckDailyBonus->CurrentGiftStatus() : 0;
    if (status >= static_cast<int>(rewardDays.size())) return;
    DailyBonusReward* today = rewardDays[static_cast<size_t>(status)].get();
    // The card may have been collected since the request, and then its button is no longer
    // interactable.
    if (today && today->look() == DailyBonusReward::Look::Selected && today->button) today->button->Select();
}

void DailyBonusUiController::ActiveRewardImage() {
    // CheckDailyBonuns calls this after its start has set the due flag, so a panel drawn before
    // that now offers today's card.
    Bind();
    Refresh();
}

void DailyBonusUiController::RewardCollected_Day(int day) {
    // A second click stops here, since the first collection cleared the due flag.
    if (!refCheckDailyBonus || !refCheckDailyBonus->rewardDue()) return;
    const int index = day - 1;
    if (index != refCheckDailyBonus->CurrentGiftStatus() || index < 0 ||
        index >= static_cast<int>(rewardDays.size()))
        return;
    DailyBonusReward* card = rewardDays[static_cast<size_t>(index)].get();
    if (!card) return;
    _id = index;
    refCheckDailyBonus->RewardCollected(card->rewardType);
    // Set on this card alone: after day 9 the counter is back at 0, and a Refresh would show every
    // card as locked.
    card->Unlocked();
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Coins);
}

void DailyBonusUiController::ClosePress() {
    // Leaving the daily bonus screen is where the menu offers its welcome cash.
    if (MainMenuController* menu = MainMenuController::Instance()) menu->OnBackToMainMenu();
}

}  // namespace Orvane
