#pragma once
// The settings a player changes on the settings screen, kept in the profile (each under a key of
// its own, listed in docs/data-formats.md), applied the moment they change and again at start-up:
//   - "AimToggle" 0 (the default) aims while the aim button is held, 1 makes a press start aiming
//     and the next press stop it;
//   - master, music and effects volumes (the mixer's buses; the sound controller's own volumes stay
//     as they are and multiply with these);
//   - look sensitivity and invert-Y per device (mouse, gamepad, touch), multiplying the camera
//     rig's own sensitivity;
//   - the gameplay camera's field of view;
//   - window mode and resolution (through the display hook the program installs; headless runs
//     have none and ignore them);
//   - UI scale, the HUD palette (standard or colour-blind safe);
//   - the player's rebinding of actions, as overrides of data/input.json.
// A stored value of the wrong type or out of its range reads as the default, with one warning.
// Values are per world: a new world (a restart) reads them from its profile on first use.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/InputRebinding.h"
#include "platform/input/VirtualInput.h"
#include "platform/render/Window.h"

namespace Orvane {

enum class HudPalette { Standard, ColourBlind };

class PlayerSettings {
public:
    static constexpr const char* kAimToggleKey = "AimToggle";
    static constexpr const char* kMasterVolumeKey = "Settings.MasterVolume";
    static constexpr const char* kMusicVolumeKey = "Settings.MusicVolume";
    static constexpr const char* kEffectsVolumeKey = "Settings.EffectsVolume";
    static constexpr const char* kFieldOfViewKey = "Settings.FieldOfView";
    static constexpr const char* kWindowModeKey = "Settings.WindowMode";
    static constexpr const char* kResolutionKey = "Settings.Resolution";
    static constexpr const char* kUIScaleKey = "Settings.UIScale";
    static constexpr const char* kHudPaletteKey = "Settings.HudPalette";
    // + "Mouse", "Gamepad" or "Touch"
    static constexpr const char* kLookSensitivityPrefix = "Settings.LookSensitivity.";
    static constexpr const char* kInvertYPrefix = "Settings.InvertY.";
    // + row id + ".Keys" or ".Pad": the column's inputs (see InputRebinding::EncodeColumn)
    static constexpr const char* kBindingPrefix = "Settings.Binding.";

    static constexpr float kMinFieldOfView = 50, kMaxFieldOfView = 100, kDefaultFieldOfView = 70;
    static constexpr float kMinLookSensitivity = 0.1f, kMaxLookSensitivity = 5;
    static constexpr glm::ivec2 kDefaultResolution{1280, 720};

    struct Values {
        bool aimToggle = false;
        float masterVolume = 1, musicVolume = 1, effectsVolume = 1;
        std::array<float, 3> lookSensitivity{1, 1, 1};  // by platform::InputDevice
        std::array<bool, 3> invertY{false, false, false};
        float fieldOfView = kDefaultFieldOfView;
        bool fieldOfViewChosen = false;  // stored by the player; else the camera keeps its authored one
        platform::WindowMode windowMode = platform::WindowMode::Windowed;
        glm::ivec2 resolution = kDefaultResolution;
        float uiScale = 1;
        HudPalette palette = HudPalette::Standard;
        bool loaded = false;
    };

    // The current world's settings, read from the profile on first use.
    static const Values& Get();
    // Reads the profile again (after a change outside the settings screen).
    static void Reload();

    static bool AimToggle() { return Get().aimToggle; }
    // The gameplay camera's field of view: the player's choice, or `authored` when none was made.
    static float FieldOfView(float authored) {
        return Get().fieldOfViewChosen ? Get().fieldOfView : authored;
    }
    static void SetAimToggle(bool toggle);
    static void SetMasterVolume(float volume);
    static void SetMusicVolume(float volume);
    static void SetEffectsVolume(float volume);
    static void SetLookSensitivity(platform::InputDevice device, float sensitivity);
    static void SetInvertY(platform::InputDevice device, bool invert);
    static void SetFieldOfView(float degrees);
    static void SetWindowMode(platform::WindowMode mode);
    static void SetResolution(glm::ivec2 size);
    static void SetUIScale(float scale);
    static void SetHudPalette(HudPalette palette);

    // The player's rebinding (the current world's input system's); Rebind, Swap and Reset store
    // the changed columns and hand the bindings to the input at once. False when the world has no
    // input system or the row refuses the input.
    static platform::InputRebinding* Rebinding();
    static bool Rebind(size_t row, const platform::InputRef& input);
    static bool SwapBinding(size_t row, const platform::InputRef& input, const std::vector<size_t>& others);
    static void ResetBindings();

    // Hands the stored input preferences (aim mode, look tuning) to the input layer.
    static void Apply();
    // Everything: audio buses, input (with the stored rebinding), UI scale and the display.
    static void ApplyAll();

    // The program's way to the window: mode and size in window units. Without one (headless, a
    // test) the display settings are kept and said to be ignored at debug level.
    using DisplayHook = std::function<void(platform::WindowMode, glm::ivec2)>;
    static void SetDisplayHook(DisplayHook hook);

    // A HUD colour that carries meaning, in the player's palette: with the colour-blind-safe one the
    // house's success green (health, friends) becomes sky blue, its danger red and the enemy bars' red
    // become vermilion, and its accent (objective arrows and marks) becomes yellow, each told apart
    // by lightness too; any other colour, and every colour in the standard palette, is kept.
    static glm::vec4 MeaningColour(glm::vec4 authored);

    // Names as stored and shown.
    static const char* DeviceName(platform::InputDevice device);   // "Mouse", "Gamepad", "Touch"
    static const char* WindowModeName(platform::WindowMode mode);  // "windowed", "borderless", "fullscreen"
    static const char* PaletteName(HudPalette palette);            // "standard", "colourblind"
    static std::string ResolutionText(glm::ivec2 size);            // "1920x1080"
    static bool ParseResolution(std::string_view text, glm::ivec2& size);
};

}  // namespace Orvane
