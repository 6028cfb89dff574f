#pragma once
// Shared by the menu animation helpers: the anchored position of a UI element (or the local position
// of a plain object) and one eased tween in the game's easing numbers, where ping-pong (37) goes back
// and forth a hundred times.
#include <glm/glm.hpp>

#include "platform/ui/Tween.h"

namespace platform {
class GameObject;
}

namespace Orvane::UIAnimation {

inline constexpr int kPingPong = 37;
inline constexpr int kPingPongLegs = 200;  // a hundred times there and back

void SetPosition(platform::GameObject& o, const glm::vec3& p);
glm::vec3 Position(platform::GameObject& o);
platform::TweenHandle Eased(platform::TweenHandle h, int easing);

}  // namespace Orvane::UIAnimation
