#pragma once
// The player's control preferences, kept in the profile beside the look sensitivity
// ("Sensitivity"): "AimToggle" 0 (the default) aims while the aim button is held, 1 makes a press
// start aiming and the next press stop it. The commando's controls apply them when they wake; a
// settings widget changes them through SetAimToggle, which applies at once.
namespace Orvane {

class PlayerSettings {
public:
    static constexpr const char* kAimToggleKey = "AimToggle";

    static bool AimToggle();
    static void SetAimToggle(bool toggle);
    // Hands the stored preferences to the input layer.
    static void Apply();
};

}  // namespace Orvane
