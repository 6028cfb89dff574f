#pragma once
// A value between `minValue` and `maxValue` (whole numbers optional) set by pressing or dragging
// along the slider, or by left / right (down / up for vertical sliders) while it is selected. The
// fill rectangle's anchors and the handle's follow the value. The player's changes raise
// onValueChanged; SetValue from code raises nothing (volume sliders set from the store on open).
#include "platform/core/Ref.h"
#include "platform/data/EnumTable.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    void Describe(Fields& f) override;
    void Awake() override;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n) { Set(minValue + (maxValue - minValue) * n, false); }
    // Clamps (and rounds for whole numbers), updates the visuals, raises the listener on `notify`.
    void Set(float v, bool notify);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;

private:
    void FromPointer(const PointerEventData& e);
    void UpdateVisuals();
    bool IsHorizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    bool IsReversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    float value_ = 0;
};

}  // namespace platform

ORVANE_ENUM_NAMES(platform::Slider::Direction, "SliderDirection",
                  {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
