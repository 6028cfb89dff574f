#include "game/ui/ProgressUI.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane {

float ProgressUI::Fill(float min, float max) {
    // Callers pass a positive max; a zero or negative one would divide into infinity or flip the bar.
    if (!(max > 0)) return 0;
    float f = min / max;
    return std::isfinite(f) ? platform::math::Clamp01(f) : 0.0f;
}

std::string ProgressUI::PercentText(float min, float max) {
    // The text reads the bar's own (clamped) fill, so an over-full bar says 100.
    return platform::math::PadNumber(Fill(min, max) * 100.0f, 2);
}

std::string ProgressUI::CountText(float min, float max) {
    return platform::math::PadNumber(min, 2) + " / " + platform::math::PadNumber(max, 2);
}

void ProgressUI::Show(float min, float max, const std::string& _title) {
    titleText_ = _title;
    if (title) title->SetText(_title);
    Show(min, max);
}

void ProgressUI::Show(float min, float max) {
    SetFill(min, max);
    SetCount(PercentText(min, max));
}

void ProgressUI::Show(float min, float max, bool /*value*/) {
    SetFill(min, max);
    SetCount(CountText(min, max));
}

void ProgressUI::SetFill(float min, float max) {
    fill_ = Fill(min, max);
    if (filler) filler->SetFillAmount(fill_);
}

void ProgressUI::SetCount(std::string text) {
    countText_ = std::move(text);
    if (count) count->SetText(countText_);
}

void ProgressUI::Awake() {
    // The bar is drawn by its fill amount; a scene cannot name the image's fill type (its "type" key is
    // the component's own), so the bar sets it.
    if (filler) filler->type = platform::Image::Type::Filled;
}

void ProgressUI::Describe(platform::Fields& f) {
    f.Field("title", title);
    f.Field("count", count);
    f.Field("filler", filler);
}

}  // namespace Orvane
