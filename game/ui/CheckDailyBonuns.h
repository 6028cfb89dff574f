#pragma once
// The daily bonus's clock, on an always-active object of the menu scene. At menu start it opens the
// daily bonus screen by itself (a second later) until the first collection, and after that whenever
// more than 24 hours have passed since the last one; only then is the next day's card collectable.
// Collecting pays the card, moves the nine-day cycle on (the tenth day is the first again) and
// restarts the 24 hours. Reads the wall clock through GameClock.
#include "game/ui/DailyBonusData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Orvane {

class DailyBonusUiController;

class CheckDailyBonuns : public platform::Component {
public:
    static constexpr const char* kHasLoginKey = "HasLogin";
    static constexpr const char* kTimeKey = "LoginDayTime";
    static constexpr const char* kGiftKey = "CurrentGiftCollected";
    static constexpr float kDelay = 1;     // seconds after menu start
    static constexpr float kRetry = 0.5f;  // seconds between looks while a pop-up is over the menu

    void Awake() override;
    void Start() override;
    void Describe(platform::Fields& f) override;

    void ShowDailyBonusPopUp();
    void ShowRewardButton();
    // The index of the next day card, 0 to 8; a stored value outside the cycle reads as 0.
    int CurrentGiftStatus() const;
    // Pays a card of that kind and moves the cycle on; the caller checks that one is due.
    void RewardCollected(DailyRewardType type);
    void ResetTime();
    // Today's card may be collected (the start found the bonus due, and it was not collected since).
    bool rewardDue() const { return rewardDue_; }

    platform::Ref<platform::GameObject> DailyBonus;  // the daily bonus panel
    platform::Ref<DailyBonusUiController> refDailyBonusUIController;

private:
    bool rewardDue_ = false;
};

}  // namespace Orvane
