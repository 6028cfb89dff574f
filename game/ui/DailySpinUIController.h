#pragma once
// The menu's spin screen: the free spin (once a day, as DailySpinManager decides), the paid spin
// (its price from data/dailyspin.json; the no-cash panel when the balance is short), the wheel, and
// the reward panel that shows what the wheel paid. Both spin buttons are off while the wheel turns.
// Escape closes the reward or no-cash panel before it leaves the screen.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Orvane {

class DailyBonusController;
class DailySpinManager;

class DailySpinUIController : public platform::Component, public platform::ICancelHandler {
public:
    static constexpr const char* kEventPrefix = "Spin the Wheel :";

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;
    void OnCancel() override;

    // "Play" (the free spin), "buySpin" (the paid spin) or "Exit".
    void ButtonPressed(const std::string& action);
    void rewardOK();
    // The wheel stopped on prize `choice`; `val` says it was the free spin.
    void spinComplete(int choice, bool val);
    void showRewardPopUp(int id);
    // The free spin is on offer now.
    bool FreeSpinOffered() const;
    int spinPrice() const;

    platform::Ref<DailyBonusController> refBonus;
    platform::Ref<platform::Button> playBtn;
    platform::Ref<platform::Button> buyspinBtn;
    platform::Ref<platform::GameObject> rewardPanel;
    platform::Ref<platform::Text> rewardText;
    platform::Ref<platform::Button> rewardOkBtn;
    platform::Ref<platform::GameObject> noCashPanel;
    platform::Ref<platform::Text> priceText;   // "200"
    platform::Ref<platform::Text> statusText;  // whether the free spin is ready
    platform::Ref<DailySpinManager> manager;   // found in the scene when unset
    int spinsAvailable = 0;                    // extra spins; nothing raises it

private:
    void Refresh();
    void Focus(platform::Button* b);
    bool focusNext_ = false;  // the opening frame's focus is set after the menu's own
};

}  // namespace Orvane
