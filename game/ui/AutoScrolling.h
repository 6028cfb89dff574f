#pragma once
// A horizontal scroll view that pages by itself (four pages forward, then back, forever) and with
// next / previous buttons, easing towards the target page each frame. Dragging the content hands
// control back to the player until the next button press.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ScrollRect;
}

namespace Orvane {

class AutoScrolling : public platform::Component {
public:
    AutoScrolling();
    void OnEnable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    void NextButton();
    void PreviousButton();
    void AutoNext();
    void AutoBack();
    void ContentDrag();

    // The scroll position 0..1 (the view's horizontal position; kept here when there is no view).
    float value() const;
    void SetValue(float v);

    platform::Ref<platform::ScrollRect> ScrollBar;
    int count = 1;  // pages
    bool IsAutoScroll = false;
    float scrollsteps = 0;  // extra step added to each page step
    float slideDelay = 3;   // seconds between automatic pages

    int index = 1;  // the automatic paging's page, 1..5
    float k = 0;    // target position 0..1
    bool ButtonClicked = false;
    int n = 0;
    float ScrollSteps = 0;

private:
    float value_ = 0;
};

}  // namespace Orvane
