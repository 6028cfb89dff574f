#pragma once
// Plays a list of position, rotation and scale tweens on a menu element each time it becomes
// visible: each entry snaps the element to its start value, then animates towards its end value after
// its own wait. The delayed animation of each kind always plays the last entry of that kind, so two
// position entries animate the second one twice (menus were authored with that behaviour).
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"

namespace Orvane {

class TweenerUI : public platform::Component {
public:
    enum class TweenType { position = 0, rotation = 1, scale = 2 };

    struct Tweens {
        glm::vec3 initialVector{0};
        glm::vec3 finalVector{0};
        float speed = 0.3f;      // the tween's duration, seconds
        float startingWait = 0;  // seconds
        TweenType tweenType = TweenType::position;
        int type = 1;  // easing number (rotations: the loop mode)
        void Describe(platform::Fields& f);
    };

    TweenerUI();
    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    void animatePosition();
    void animateRotation();
    void animateScaling();

    std::vector<Tweens> tweens;
    Tweens currentPositionTween, currentRotationTween, currentScalingTween;

    int animationsStarted() const { return started_; }

private:
    int started_ = 0;
};

}  // namespace Orvane

ORVANE_ENUM_NAMES(Orvane::TweenerUI::TweenType, "TweenType",
                  {{"position", 0}, {"rotation", 1}, {"scale", 2}});
