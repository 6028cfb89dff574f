#pragma once
// The built-in clips of the humanoid, made in code: locomotion cycles whose feet stay planted at the
// root-motion speed (idle, walk, walk back, run, sprint, strafes, crouch walk, crouched strafes),
// roll, aims, fire, reload, throw, punch, hurt, death, the parkour moves with their capsule curves,
// taunt, drink and the fall loop. ClipLibrary::Humanoid() calls it once; the clip names are what
// data/anim controllers refer to.

namespace platform {

class ClipLibrary;

class HumanoidClips {
public:
    // Root-motion speeds, m/s: the game's movement speeds are these.
    static constexpr float kWalkSpeed = 1.5f;
    static constexpr float kRunSpeed = 3.5f;
    static constexpr float kSprintSpeed = 6.0f;
    static constexpr float kStrafeSpeed = 1.5f;
    static constexpr float kWalkBackSpeed = 1.2f;
    static constexpr float kCrouchWalkSpeed = 1.0f;

    static void AddAll(ClipLibrary& library);
};

}  // namespace platform
