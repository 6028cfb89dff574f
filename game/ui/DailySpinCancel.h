#pragma once
// On each button of the spin screen: Escape goes to the screen (the event system asks only the
// selected object), so an open reward or no-cash panel closes before the screen is left.
#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace Orvane {

class DailySpinCancel : public platform::Component, public platform::ICancelHandler {
public:
    void OnCancel() override;
    void Describe(platform::Fields&) override {}
};

}  // namespace Orvane
