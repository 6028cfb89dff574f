#pragma once
// The daily bonus panel (the menu's daily bonus screen): the nine day cards of the cycle with the
// collected ones marked, and today's card collectable when the bonus is due. Collecting pays once,
// plays the coin sound and flies the amount to the cash counter for a cash card.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Orvane {

class CheckDailyBonuns;
class DailyBonusReward;

class DailyBonusUiController : public platform::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    // A day card's button, with its 1-based day number. Only today's card, while the bonus is due,
    // pays; any other call changes nothing.
    void RewardCollected_Day(int day);
    void ClosePress();
    // Makes today's card collectable.
    void ActiveRewardImage();

    std::vector<platform::Ref<DailyBonusReward>> rewardDays;
    platform::Ref<CheckDailyBonuns> refCheckDailyBonus;  // found in the scene when unset
    int _id = -1;                                        // the last collected card's index

private:
    void Refresh();
    void Bind();
    bool bound_ = false;
    bool focusToday_ = false;  // today's card takes the focus on the next free frame
};

}  // namespace Orvane
