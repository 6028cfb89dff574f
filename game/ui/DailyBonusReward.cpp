/*
 * Fills a day card from its data and switches it between its looks. The three public look methods
 * all go through Show, which sets the button and the three objects together. Scene references that
 * are unset are skipped.
 */
#include "game/ui/DailyBonusReward.h"

#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Orvane {

void DailyBonusReward::Describe(platform::Fields& f) {
    f.Field("title", title);
    f.Field("label", label);
    f.Field("button", button);
    f.Field("rewardType", rewardType);
    f.Field("locked", locked);
    f.Field("unlocked", unlocked);
    f.Field("selected", selected);
}

void DailyBonusReward::SetDay(const DailyBonusDay& day) {
    rewardType = day.rewardType;
    if (title) title->SetText(day.title);
    if (label) label->SetText(day.label);
}

// Turns the other two looks off as well, so a switch does not depend on the previous look.
void DailyBonusReward::Show(Look look) {
    look_ = look;
    if (button) button->SetInteractable(look == Look::Selected);
    if (locked) locked->SetActive(look == Look::Locked);
    if (unlocked) unlocked->SetActive(look == Look::Unlocked);
    if (selected) selected->SetActive(look == Look::Selected);
}

void DailyBonusReward::Locked() { Show(Look::Locked); }
void DailyBonusReward::Unlocked() { Show(Look::Unlocked); }
void DailyBonusReward::Selected() { Show(Look::Selected); }

}  // namespace Orvane
