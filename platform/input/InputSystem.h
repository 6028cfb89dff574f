#pragma once
// The world's input service: owns the VirtualInput, makes it the one Input reads, advances it at
// the start of every frame (OnInput, on real time so menus work at time scale 0) and clears the
// physics-step latches after each fixed step. The app adds it with the loaded bindings and passes
// every SDL event to HandleEvent before running the frame.
//
//   platform::InputBindings bindings;
//   platform::DataErrors errors;
//   if (!platform::InputBindings::Load(path, bindings, errors)) { report errors; stop }
//   world.AddSystem<platform::InputSystem>(std::move(bindings));
#include "platform/core/System.h"
#include "platform/input/VirtualInput.h"

union SDL_Event;

namespace platform {

class InputSystem : public System {
public:
    explicit InputSystem(InputBindings bindings = {});
    ~InputSystem() override;

    VirtualInput& input() { return input_; }
    // The bindings as loaded are the defaults; the player's changes go through here and reach the
    // input with ApplyRebinding.
    InputRebinding& rebinding() { return rebinding_; }
    void ApplyRebinding() { input_.SetBindings(rebinding_.current()); }
    void HandleEvent(const SDL_Event& e) { input_.HandleEvent(e); }
    // Opens SDL's controller subsystem and the controllers present (windowed runs).
    bool StartGamepads() { return input_.gamepads().Start(); }

    void OnInput() override;
    void OnFixedStep(float dt) override;

private:
    InputRebinding rebinding_;
    VirtualInput input_;
};

}  // namespace platform
