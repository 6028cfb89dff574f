#pragma once
// Measures how far the commando faces away from the view (45° right of the camera's forward) and,
// while in cover, allows firing only inside an arc of -20° to 120° of that turn.
#include <glm/vec3.hpp>

#include "game/player/InputControl.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}
class AnimStates;

class Limiter : public platform::Component {
public:
    void Awake() override;
    void Update() override;
    int ExecutionOrder() const override { return -7; }

    float Turn = 0;  // signed degrees from the previous frame
    glm::vec3 cross{0};
    platform::Ref<AnimStates> AnimST;
    InputControl::OtherSettings other;
    platform::Ref<platform::GameObject> cam;
    platform::Ref<platform::GameObject> Mcamera;
};
