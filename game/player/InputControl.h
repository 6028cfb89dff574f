#pragma once
// Placeholder until the player controller is built: registers with the gameplay controller when
// created and can have its controls paused when a mission closes.
#include "platform/core/Component.h"

class InputControl : public platform::Component {
public:
    void Awake() override;
    // Stops reading the player's input (the mission is closing).
    void ControlsPaused();
    bool isPaused() const { return paused_; }

private:
    bool paused_ = false;
};
