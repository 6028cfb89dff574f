/*
 * Reads and writes an object's place in whichever space it uses, and gives tweens their easing and
 * ping-pong legs.
 */
#include "game/ui/UIAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Orvane::UIAnimation {

void SetPosition(platform::GameObject& o, const glm::vec3& p) {
    if (auto* rt = o.GetComponent<platform::RectTransform>())
        rt->anchoredPosition = {p.x, p.y};
    else
        o.transform().SetLocalPosition(p);
}

glm::vec3 Position(platform::GameObject& o) {
    if (auto* rt = o.GetComponent<platform::RectTransform>()) return {rt->anchoredPosition, 0};
    return o.transform().localPosition();
}

platform::TweenHandle Eased(platform::TweenHandle h, int easing) {
    h.SetEase(easing);
    // An even number of legs (200 are 100 round trips) ends the tween back where it began.
    if (easing == kPingPong) h.SetLoops(kPingPongLegs, platform::LoopType::PingPong);
    return h;
}

}  // namespace Orvane::UIAnimation
