#pragma once
// The bindings of the game's named axes and buttons ("Horizontal", "Fire1", ...) to keys, mouse
// buttons and axes, and gamepad buttons, sticks and triggers, as read from data/input.json. Names
// are resolved to SDL codes once at load, through the field registry: a bad file fails with every
// problem it has, each with its path, the JSON pointer of the entry and what was expected. Read by
// VirtualInput; the player's rebinding writes a new file.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/DataError.h"

namespace platform {

class Fields;

enum class MouseAxis { X, Y, Wheel };

struct KeyPair {
    int positive = -1;  // SDL_Scancode, -1 when unbound
    int negative = -1;
    float value = 1;  // how far a press pushes the axis, 0 < value <= 1 (keys cannot half-press)
    void Describe(Fields& f);
};

struct PadButtonPair {
    int positive = -1;  // SDL_GameControllerButton, -1 when unbound
    int negative = -1;
    void Describe(Fields& f);
};

struct MouseAxisBinding {
    MouseAxis axis = MouseAxis::X;
    float sensitivity = 0.1f;  // axis units per pixel (per wheel notch), > 0
    bool invert = false;
    void Describe(Fields& f);
};

struct PadAxisBinding {
    int axis = 0;              // SDL_GameControllerAxis
    float deadZone = 0.2f;     // 0..0.95 of the travel, read as 0 and the rest rescaled to 0..1
    float sensitivity = 1.0f;  // > 0
    bool invert = false;       // SDL's stick y grows downwards; "Vertical" wants up positive
    // The stick sets a rate: sensitivity is per second and a frame reads it times the frame time.
    // For axes read as per-frame deltas (the mouse look), so the view turns as fast at any frame rate.
    bool perSecond = false;
    void Describe(Fields& f);
};

struct PadAxisButton {
    int axis = 0;            // SDL_GameControllerAxis (usually a trigger)
    float threshold = 0.5f;  // 0 < threshold <= 1 of the travel counts as pressed
    void Describe(Fields& f);
};

struct AxisBinding {
    std::string name;
    float gravity = 3.0f;      // units per second back to 0 when digital inputs are released, >= 0
    float sensitivity = 3.0f;  // units per second towards a pressed digital direction, > 0
    float dead = 0.001f;       // |value| below reads as 0, 0..1
    bool snap = true;          // reversing a digital direction jumps through 0 at once
    std::vector<KeyPair> keys;
    std::vector<PadButtonPair> padButtons;
    std::vector<MouseAxisBinding> mouse;
    std::vector<PadAxisBinding> padAxes;
    void Describe(Fields& f);
};

struct ButtonBinding {
    std::string name;
    std::vector<int> keys;        // SDL_Scancode
    std::vector<int> mouse;       // SDL mouse button (1 left, 2 middle, 3 right, 4 x1, 5 x2)
    std::vector<int> padButtons;  // SDL_GameControllerButton
    std::vector<PadAxisButton> padAxes;
    // Seconds, 0..5; 0: none. A press of a bound device holds the button down until the game takes
    // what it was waiting for (Input::ReleaseLatch) or this time passes, so a mouse click lasts the
    // frames a held-frames rule needs; a longer hold stays a hold.
    float latch = 0;
    // Letting go of a bound device also reads as a press, so a toggle the button drives lasts as
    // long as the hold (hold to aim). Off while VirtualInput's toggle-on-release mode is off.
    bool toggleOnRelease = false;
    void Describe(Fields& f);
};

class InputBindings {
public:
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
    void Describe(Fields& f);

    // Appends every problem to `errors` and returns false if there was one; `out` is then unusable.
    static bool Load(const std::string& path, InputBindings& out, DataErrors& errors);
    static bool Parse(std::string_view text, const std::string& file, InputBindings& out, DataErrors& errors);
    static bool FromJson(const nlohmann::json& root, const std::string& file, InputBindings& out,
                         DataErrors& errors);

    const AxisBinding* FindAxis(std::string_view name) const;
    const ButtonBinding* FindButton(std::string_view name) const;

    // Key names are SDL's ("W", "Space", "Left Shift"); -1 when unknown.
    static int KeyFromName(std::string_view name);
};

}  // namespace platform
