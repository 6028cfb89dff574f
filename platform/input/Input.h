#pragma once
// The game's door to input: `Input::GetButtonDown("Fire1")`, `Input::GetAxis("Horizontal")`,
// `Input::GetKey("T")`. Reads the current VirtualInput (the InputSystem's); with none, every axis
// reads 0 and every button false, so game logic runs in tests that have no input.
#include <string_view>

namespace platform {

class VirtualInput;

class Input {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // For FixedUpdate readers: went down (up) since the previous physics step.
    static bool GetButtonDownSinceStep(std::string_view name);
    static bool GetButtonUpSinceStep(std::string_view name);
    static bool GetKey(std::string_view keyName);
    static bool GetKeyDown(std::string_view keyName);
    static bool GetKeyUp(std::string_view keyName);
    // On-screen buttons and sticks drawn by the UI feed the same names through these.
    static void PressButton(std::string_view name);
    static void ReleaseButton(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static void ClearAxis(std::string_view name);
    // The game has taken the shot a mouse click latched "Fire1" down for (see VirtualInput).
    static void ReleaseLatch(std::string_view name);
    // The player's aim mode: hold to aim (true) or press to toggle (false).
    static void SetToggleOnRelease(bool enabled);

    static VirtualInput* Current();
};

}  // namespace platform
