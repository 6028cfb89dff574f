#pragma once
// One day card of the daily bonus panel: its caption, what it pays, the button that collects it,
// and three looks of which one shows: locked (a day still to come), unlocked (collected) and
// selected (today's, the only one whose button works).
#include "game/ui/DailyBonusData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Orvane {

class DailyBonusReward : public platform::Component {
public:
    using RewardType = DailyRewardType;
    enum class Look { Locked, Unlocked, Selected };

    void Describe(platform::Fields& f) override;

    void Locked();
    void Unlocked();
    void Selected();
    Look look() const { return look_; }
    // The day's content: its caption and what it pays.
    void SetDay(const DailyBonusDay& day);

    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> label;
    platform::Ref<platform::Button> button;
    RewardType rewardType = RewardType::Cash;
    platform::Ref<platform::GameObject> locked, unlocked, selected;

private:
    void Show(Look look);
    Look look_ = Look::Locked;
};

}  // namespace Orvane
