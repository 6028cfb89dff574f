/*
 * Moves a normalized scroll position towards a target a little each frame. The buttons and the
 * automatic paging only shift the target k and raise ButtonClicked; Update does the actual moving
 * while that flag is up. AutoNext and AutoBack reschedule themselves by name and hand over to each
 * other according to index. OnEnable has to run before any step, since it computes the step's
 * size.
 */
#include "game/ui/AutoScrolling.h"

#include "platform/core/Math.h"
#include "platform/data/Fields.h"
#include "platform/ui/ScrollRect.h"

namespace Orvane {

namespace {
constexpr int kLastAutoPage = 4;     // the automatic paging turns back after this page
constexpr float kEaseFactor = 0.1f;  // share of the way to the target covered each frame
}  // namespace

AutoScrolling::AutoScrolling() {
    Handles("AutoNext", &AutoScrolling::AutoNext);
    Handles("AutoBack", &AutoScrolling::AutoBack);
}

void AutoScrolling::Describe(platform::Fields& f) {
    f.Field("ScrollBar", ScrollBar);
    f.Field("count", count, {.min = 0, .doc = "pages"});
    f.Field("IsAutoScroll", IsAutoScroll);
    f.Field("scrollsteps", scrollsteps);
    f.Field("slideDelay", slideDelay, {.min = 0, .doc = "seconds"});
}

float AutoScrolling::value() const {
    if (ScrollBar) return ScrollBar->horizontalNormalizedPosition();
    return value_;
}

void AutoScrolling::SetValue(float v) {
    value_ = v;
    if (ScrollBar) ScrollBar->SetHorizontalNormalizedPosition(v);
}

void AutoScrolling::OnEnable() {
    // With scrollsteps at 0, five pages leave four gaps, so a step is 1 / 4 = 0.25 and four steps
    // go from 0 to 1.
    n = count - 1;
    // One page or none has nothing to step over: 1 / 0 would make the step infinite.
    ScrollSteps = n > 0 ? scrollsteps + 1.0f / static_cast<float>(n) : scrollsteps;
    if (IsAutoScroll) Invoke("AutoNext", slideDelay);
}

void AutoScrolling::Update() {
    // From 0 with a target of 0.25, the first frame reaches 0.025 and the second 0.0475.
    if (ButtonClicked) SetValue(platform::math::Lerp(value(), k, kEaseFactor));
}

void AutoScrolling::NextButton() {
    k = platform::math::Clamp01(k + ScrollSteps);
    ButtonClicked = true;
}

void AutoScrolling::PreviousButton() {
    k = platform::math::Clamp01(k - ScrollSteps);
    ButtonClicked = true;
}

void AutoScrolling::AutoNext() {
    // Index 1 to 4 each step forward; at 5 this call only schedules the way back, so the turn
    // takes one extra delay.
    if (index > kLastAutoPage) {
        CancelInvoke("AutoNext");
        Invoke("AutoBack", slideDelay);
        return;
    }
    NextButton();
    Invoke("AutoNext", slideDelay);
    ++index;
}

void AutoScrolling::AutoBack() {
    if (index < 2) {
        CancelInvoke("AutoBack");
        Invoke("AutoNext", slideDelay);
        return;
    }
    PreviousButton();
    Invoke("AutoBack", slideDelay);
    --index;
}

void AutoScrolling::ContentDrag() {
    ButtonClicked = false;
    // The next step starts from where the drag left the view, not from the old target.
    k = platform::math::Clamp01(value());
}

}  // namespace Orvane
