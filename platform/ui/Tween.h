#pragma once
// The tweening helpers game code calls: move, scale, rotate, colour, fade and fill UI elements and
// objects over time, with an easing curve, a delay, loops and an on-complete callback. A move of an
// object with a RectTransform moves its anchored position; otherwise its local position.
//
//   Tween::Move(panel, {0, 0, 0}, 0.3f).SetEase(27).SetDelay(0.1f);
//   Tween::Scale(badge, glm::vec3(1.2f), 0.5f).SetLoops(-1, LoopType::PingPong);
//   Tween::Cancel(panel);
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/ui/Easing.h"

namespace platform {

class GameObject;
class Graphic;
class Image;
class TweenSystem;

// Refers to one running tween; its setters change it while it runs and do nothing once it ended.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, uint64_t id) : system_(system), id_(id) {}

    TweenHandle& SetEase(Ease ease);
    // The game's easing number; 37 (ping-pong) also makes the loop a ping-pong.
    TweenHandle& SetEase(int code);
    TweenHandle& SetDelay(float seconds);
    // `count` legs (-1 forever); a ping-pong leg goes back on every second play.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetLoopType(LoopType type);
    TweenHandle& SetUnscaledTime(bool unscaled = true);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& SetFrom(const glm::vec4& from);  // start here instead of the current value

    uint64_t id() const { return id_; }
    bool IsActive() const;
    void Cancel();

private:
    TweenSystem* system_ = nullptr;
    uint64_t id_ = 0;
};

class Tween {
public:
    static TweenHandle Value(GameObject& owner, float from, float to, float seconds,
                             std::function<void(float)> fn);
    static TweenHandle Value(GameObject& owner, const glm::vec3& from, const glm::vec3& to, float seconds,
                             std::function<void(const glm::vec3&)> fn);
    static TweenHandle Move(GameObject& object, const glm::vec3& to, float seconds);
    static TweenHandle MoveLocal(GameObject& object, const glm::vec3& to, float seconds);
    static TweenHandle Scale(GameObject& object, const glm::vec3& to, float seconds);
    // Adds `degrees` (Euler, per axis) to the local rotation over the tween.
    static TweenHandle RotateBy(GameObject& object, const glm::vec3& degrees, float seconds);
    static TweenHandle RotateTo(GameObject& object, const glm::vec3& eulerDegrees, float seconds);
    static TweenHandle Colour(Graphic& graphic, const glm::vec4& to, float seconds);
    // A canvas group's alpha when the object has one, else its graphic's colour alpha.
    static TweenHandle Alpha(GameObject& object, float to, float seconds);
    static TweenHandle FillAmount(Image& image, float to, float seconds);

    static int Cancel(GameObject& object);
    static bool Cancel(GameObject& object, uint64_t id);
    static bool IsTweening(GameObject& object);
};

}  // namespace platform
