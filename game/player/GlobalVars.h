#pragma once
// The two camera references every component of the player character shares: the camera rig object
// (its first child is the look pivot) and the main camera. Set in the scene or by the mission start;
// InputControl, AnimStates and Limiter copy them when they are created. Unset, they are found when
// the character wakes: the scene's camera rig and the camera below it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

class GlobalVars : public platform::Component {
public:
    void Awake() override;
    // Before the components that copy the references.
    int ExecutionOrder() const override { return -50; }
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::GameObject> cam;      // the camera rig (CameraRig on it)
    platform::Ref<platform::GameObject> Mcamera;  // the main camera object
};
