/*
 * Each enable walks the tween list in order, puts the element at the entry's start value at once,
 * copies the entry into the slot for its kind and schedules a delayed call by name. The animate
 * methods take no arguments: they read the slot when they fire, not when they were scheduled, so
 * the slot's contents at that moment decide the end value, duration and easing.
 */
#include "game/ui/TweenerUI.h"

#include "game/ui/UIAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/ui/Tween.h"

namespace Orvane {

void TweenerUI::Tweens::Describe(platform::Fields& f) {
    f.Field("initialVector", initialVector);
    f.Field("finalVector", finalVector);
    f.Field("speed", speed, {.min = 0, .doc = "duration, seconds"});
    f.Field("startingWait", startingWait, {.min = 0, .doc = "seconds"});
    f.Field("tweenType", tweenType);
    f.Field("type", type,
            {.min = 0, .doc = "easing number: 1 linear, 27 out-back, 28 in-out-back, 37 ping-pong"});
}

TweenerUI::TweenerUI() {
    // These names must match the strings OnEnable passes to Invoke, since the delayed calls are
    // looked up by text.
    Handles("animatePosition", &TweenerUI::animatePosition);
    Handles("animateRotation", &TweenerUI::animateRotation);
    Handles("animateScaling", &TweenerUI::animateScaling);
}

void TweenerUI::Describe(platform::Fields& f) { f.Field("tweens", tweens); }

void TweenerUI::OnEnable() {
    // Each showing schedules its calls again; a quick hide and show stacks them, as menus expect.
    for (const Tweens& t : tweens) {
        switch (t.tweenType) {
            case TweenType::position:
                currentPositionTween = t;
                // Only x and y of the start value are used; z is set to 0.
                UIAnimation::SetPosition(gameObject(), {t.initialVector.x, t.initialVector.y, 0});
                Invoke("animatePosition", t.startingWait);
                break;
            case TweenType::rotation:
                currentRotationTween = t;
                transform().SetLocalEulerAngles(t.initialVector);
                Invoke("animateRotation", t.startingWait);
                break;
            case TweenType::scale:
                currentScalingTween = t;
                transform().SetLocalScale(t.initialVector);
                Invoke("animateScaling", t.startingWait);
                break;
        }
    }
}

void TweenerUI::animatePosition() {
    ++started_;
    const Tweens& t = currentPositionTween;
    UIAnimation::Eased(platform::Tween::Move(gameObject(), t.finalVector, t.speed), t.type);
}

void TweenerUI::animateScaling() {
    ++started_;
    const Tweens& t = currentScalingTween;
    UIAnimation::Eased(platform::Tween::Scale(gameObject(), t.finalVector, t.speed), t.type);
}

void TweenerUI::animateRotation() {
    ++started_;
    const Tweens& t = currentRotationTween;
    // RotateBy takes the turn to make, not the end angle: from 30 to 90 degrees on an axis it is
    // given 60.
    UIAnimation::Eased(platform::Tween::RotateBy(gameObject(), t.finalVector - t.initialVector, t.speed),
                       t.type);
}

}  // namespace Orvane
