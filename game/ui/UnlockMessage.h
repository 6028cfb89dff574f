#pragma once
// A notice that slides in, stays 4 s and slides out, then removes itself ("Achievement Unlocked").
// The caller makes it from its template under the current UI root and calls Show; several can be up
// at once, each on its own clock.
#include <string>

#include <glm/vec3.hpp>

#include "game/meta/AchievementsManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane {

class UnlockMessage : public Achievements::AchievementNotice {
public:
    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    void Show(const std::string& _title, const std::string& _icon, const std::string& type) override;
    void Exit();

    glm::vec3 startPosition{0, 200, 0};                 // where the notice waits off-screen
    platform::Ref<platform::GameObject> rectTransform;  // the sliding child; the first child when unset
    platform::Ref<platform::Text> title;
    platform::Ref<platform::Text> messageType;
    platform::Ref<platform::Image> icon;

    static constexpr float kSlide = 0.5f;
    static constexpr float kShown = 4;

private:
    platform::GameObject* Child();
};

}  // namespace Orvane
