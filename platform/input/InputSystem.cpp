#include "platform/input/InputSystem.h"

#include "platform/core/World.h"

namespace platform {

InputSystem::InputSystem(InputBindings bindings) : rebinding_(bindings), input_(std::move(bindings)) {
    VirtualInput::SetCurrent(&input_);
}

InputSystem::~InputSystem() {
    if (VirtualInput::Current() == &input_) VirtualInput::SetCurrent(nullptr);
}

void InputSystem::OnInput() {
    // The world that runs a frame is the current one; so is its input.
    VirtualInput::SetCurrent(&input_);
    input_.BeginFrame(world().time().unscaledDeltaTime);
}

void InputSystem::OnFixedStep(float /*dt*/) { input_.EndFixedStep(); }

}  // namespace platform
