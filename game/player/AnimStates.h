#pragma once
// The player's animation-parameter driver and shared movement/combat flags. InputControl, the cover,
// parkour and weapon code write the public flags; every frame this component applies gravity through
// the character capsule, picks the parkour request from the probe results, pins the hand to the
// obstacle while a parkour move plays, and writes the flags into the Animator's parameters (floats
// with their damping). Horizontal movement is the clips' root motion, which the Animator sends
// through the same capsule, so walk, run and sprint speeds are those of the clips.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class CharacterController;
}  // namespace platform
class CameraRig;
class ParkourDetecter;

class AnimStates : public platform::Component {
public:
    // Fires the trigger "Pick" (an item entered the inventory).
    void Pick();
    // The value of the controller's curve "ParkourState" (0 without an Animator).
    float ParkourState() const;

    void Awake() override;
    void Update() override;
    // After InputControl (which writes the flags) and before the camera.
    int ExecutionOrder() const override { return -5; }
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Animator> anim;
    platform::Ref<CameraRig> CamRig;
    platform::Ref<ParkourDetecter> PD_S;
    platform::Ref<platform::CharacterController> controller;

    bool allowFire = true;
    bool RHS = true;
    float Speed = 0;      // forward input, -2..2
    float Direction = 0;  // sideways input, -2..2
    bool Sprint = false;
    bool ToggleRun = false;
    float Turn = 0;
    bool Aiming = false, Zooming = false, Firing = false, Fighting = false, Aggressive = false;
    bool Falling = false, Vaulting = false, Climbing = false, GetUp = false, InCover = false;
    bool Scoped = false, Taunting = false;
    float verticalVelocity = 0;  // m/s, negative downwards
    float gravity = 14;          // m/s², >= 0
    glm::vec3 m_Target{0};       // parkour match point, world

    static constexpr float m_VaultMatchTargetStart = 0.05f;
    static constexpr float m_VaultMatchTargetStop = 0.2f;
    static constexpr float m_ClimbMatchTargetStart = 0.05f;
    static constexpr float m_ClimbMatchTargetStop = 0.2f;

private:
    void MatchParkourTarget();
    void SelectParkourState();
    void WriteParameters(float dt);
};
