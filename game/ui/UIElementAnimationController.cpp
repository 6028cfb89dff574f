/*
 * Puts the element at its initial position, and scale if that is animated, whenever it is enabled,
 * then starts the tweens towards the final values after their waits. The waits go through Invoke,
 * using the names registered in the constructor. Both tweens share speed as their duration and
 * type as their easing.
 */
#include "game/ui/UIElementAnimationController.h"

#include "game/ui/UIAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/ui/Tween.h"

namespace Orvane {

namespace {
constexpr float kSpinDegrees = -1080;  // three turns clockwise about the forward axis
constexpr float kSpinSeconds = 12;
}  // namespace

UIElementAnimationController::UIElementAnimationController() {
    Handles("animatePosition", &UIElementAnimationController::animatePosition);
    Handles("animateScaling", &UIElementAnimationController::animateScaling);
}

void UIElementAnimationController::Describe(platform::Fields& f) {
    f.Field("initialPosition", initialPosition);
    f.Field("finalPosition", finalPosition);
    f.Field("speed", speed, {.min = 0, .doc = "duration, seconds"});
    f.Field("positionStartWait", positionStartWait, {.min = 0, .doc = "seconds"});
    f.Field("type", type, {.min = 0, .doc = "easing number"});
    f.Field("isRotate", isRotate);
    f.Field("rotateSpeed", rotateSpeed);
    f.Field("isMoveCustom", isMoveCustom);
    f.Field("isAnimateScale", isAnimateScale);
    f.Field("initialScale", initialScale);
    f.Field("finalScale", finalScale);
    f.Field("scalingStartWait", scalingStartWait, {.min = 0, .doc = "seconds"});
}

void UIElementAnimationController::OnEnable() {
    UIAnimation::SetPosition(gameObject(), initialPosition);
    if (isAnimateScale) transform().SetLocalScale(initialScale);
    // With isMoveCustom the element stays at initialPosition until MoveIntoScreen is called; the
    // scaling below still starts by itself.
    if (!isMoveCustom) Invoke("animatePosition", positionStartWait);
    if (isAnimateScale) Invoke("animateScaling", scalingStartWait);
}

void UIElementAnimationController::animatePosition() {
    if (isRotate) {
        // -1080 degrees in 12 s is 90 degrees a second; finalPosition, speed and type play no part
        // here.
        platform::Tween::RotateBy(gameObject(), {0, 0, kSpinDegrees}, kSpinSeconds);
        return;
    }
    UIAnimation::Eased(platform::Tween::Move(gameObject(), finalPosition, speed), type);
}

void UIElementAnimationController::animateScaling() {
    UIAnimation::Eased(platform::Tween::Scale(gameObject(), finalScale, speed), type);
}

void UIElementAnimationController::MoveOutFromScreen() {
    // Sets the ease without going through Eased, so the way out never gets the ping-pong legs.
    platform::Tween::Move(gameObject(), initialPosition, speed).SetEase(type);
}

}  // namespace Orvane
