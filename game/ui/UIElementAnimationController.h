#pragma once
// Slides (and optionally scales) a menu element in when it becomes visible, slides it out on
// request, or with isRotate spins it slowly instead of sliding (the loading wheel).
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Orvane {

class UIElementAnimationController : public platform::Component {
public:
    UIElementAnimationController();
    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    void animatePosition();
    void animateScaling();
    void MoveIntoScreen() { animatePosition(); }
    void MoveOutFromScreen();

    glm::vec3 initialPosition{0};
    glm::vec3 finalPosition{0};
    float speed = 0.1f;           // duration, seconds
    float positionStartWait = 0;  // seconds
    int type = 27;                // easing number, ease-out-back
    bool isRotate = false;
    float rotateSpeed = 1;      // kept for the data; the spin has a fixed pace
    bool isMoveCustom = false;  // the owner calls MoveIntoScreen itself
    bool isAnimateScale = false;
    glm::vec3 initialScale{1};
    glm::vec3 finalScale{1};
    float scalingStartWait = 0;  // seconds
};

}  // namespace Orvane
