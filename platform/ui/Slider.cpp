/*
 * Turns presses, drags and arrow moves into a number and shows it through the anchors of two
 * optional rectangles. Pointer position and arrow steps are both reduced to a raw value and passed
 * to Set, the one place after loading that writes value_. Set then redraws before it raises the
 * listener, so a listener sees the slider already in its new state. Reversed directions flip the
 * fraction or the sign at the edges, and value_ itself is never mirrored.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Slider::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("minValue", minValue);
    f.Field("maxValue", maxValue);
    f.Field("wholeNumbers", wholeNumbers);
    f.Field("direction", direction);
    f.Field("value", value_);
    f.Field("fillRect", fillRect);
    f.Field("handleRect", handleRect);
}

void Slider::Awake() {
    Selectable::Awake();
    // Puts a loaded value through the limits and places the fill and handle, without telling
    // listeners.
    Set(value_, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp unchanged, so non-finite input becomes the lower limit.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (IsReversed()) n = 1 - n;
    int axis = IsHorizontal() ? 0 : 1;
    // At 0.25 a left-to-right fill spans 0 to 0.25; right-to-left flips it to 0.75 and spans 0.75
    // to 1.
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 mn{0, 0}, mx{1, 1};
        if (IsReversed())
            mn[axis] = n;
        else
            mx[axis] = n;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 mn{0, 0}, mx{1, 1};
        mn[axis] = mx[axis] = n;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || !rt->canvas()) return;
    glm::vec2 p = rt->canvas()->ScreenToCanvas(e.position);
    const UIRect& r = rt->rect();
    int axis = IsHorizontal() ? 0 : 1;
    float len = r.size()[axis];
    if (len <= 0) return;
    // On a 0 to 10 slider 200 units long, a press 50 units in gives 0.25 and so 2.5.
    float n = std::clamp((p[axis] - r.min()[axis]) / len, 0.0f, 1.0f);
    if (IsReversed()) n = 1 - n;
    Set(minValue + (maxValue - minValue) * n, true);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnMove(AxisEventData& e) {
    if (!IsInteractable() || e.used) {
        Selectable::OnMove(e);
        return;
    }
    using D = AxisEventData::Direction;
    float sign = 0;
    if (IsHorizontal()) {
        if (e.moveDir == D::Left) sign = -1;
        if (e.moveDir == D::Right) sign = 1;
    } else {
        if (e.moveDir == D::Down) sign = -1;
        if (e.moveDir == D::Up) sign = 1;
    }
    if (sign == 0) {
        Selectable::OnMove(e);
        return;
    }
    if (IsReversed()) sign = -sign;
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    // Used even at the end of the range, so the arrow does not also navigate away.
    e.used = true;
    Set(value_ + sign * step, true);
}

}  // namespace platform
