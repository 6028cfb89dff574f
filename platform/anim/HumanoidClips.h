#pragma once
// The engine's generic clips of the humanoid, made in code: locomotion cycles whose feet stay planted
// at the root-motion speed (idle, crouched idle, walk, walk back, run, sprint, strafes, crouch walk,
// crouched strafes), roll, hurt, death and the fall loop. They carry no curves or events: a game's own
// clips (weapons, moves its code reads curves from) are its content and are added to the humanoid
// library by the game (ClipLibrary::AddHumanoidClips). ClipLibrary::Humanoid() calls AddAll once.

#include "platform/anim/ClipMaker.h"

namespace platform {

class ClipLibrary;

class HumanoidClips : ClipMaker {
public:
    // Root-motion speeds, m/s: the game's movement speeds are these.
    static constexpr float kWalkSpeed = 1.5f;
    static constexpr float kRunSpeed = 3.5f;
    static constexpr float kSprintSpeed = 6.0f;
    static constexpr float kStrafeSpeed = 1.5f;
    static constexpr float kWalkBackSpeed = 1.2f;
    static constexpr float kCrouchWalkSpeed = 1.0f;

    static void AddAll(ClipLibrary& library);

private:
    static AnimClip Roll();
    static AnimClip Hurt();
    static AnimClip Death();
    static AnimClip Fall();
};

}  // namespace platform
