#include "game/player/InputControl.h"

#include "game/core/GameController.h"

void InputControl::Awake() {
    if (auto* gc = Orvane::GameController::Instance())
        gc->inputControl = this;
}

void InputControl::ControlsPaused() {
    paused_ = true;
}
