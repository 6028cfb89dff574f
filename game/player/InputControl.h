#pragma once
// Turns the player's input into the commando's decisions every frame: reads the virtual axes and
// buttons, keeps the stamina meter, decides aim (4th held frame of "Fire1"), fire (6th, or at once
// when zoomed), melee, taunt, roll, run mode, zoom and weapon cycling, turns the body towards the
// camera's aim point and uses health packs. It announces itself (Registering) when created, and the
// gameplay controller keeps it; the controller pauses it when the mission ends, the HUD calls
// SwitchShoulder and the health pack, the inventory calls StaminaAdd. Starting to aim and pressing
// zoom are reported to the tutorial (its Aim and Zoom steps). AnimStates turns the decisions into
// animation parameters.
#include <functional>
#include <string>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace platform
namespace Orvane {
class GamePlayUI;
class ProgressUI;
namespace Inventory {
class Details;
}
}  // namespace Orvane
class AnimStates;
class CoverSystemControl;
class Health;
class LadderControl;

class InputControl : public platform::Component {
public:
    struct OtherSettings {
        float lookSpeed = 10;     // body turn rate factor, 1/s
        float lookDistance = 30;  // metres ahead of the pivot the body turns towards
        void Describe(platform::Fields& f);
    };
    struct Stamina {
        float max = 100;
        float current = 100;
        float useRatio = 1;  // drain per second at forward input 1
        platform::Ref<Orvane::ProgressUI> ui;
        float autoUpdateLimit = 50;  // recovery ends (and control returns) at this level
        bool autoUpdate = true;      // the meter refills by itself (5 × useRatio per second) once empty
        bool isUpdating = false;     // recovering after running empty
        void Describe(platform::Fields& f);
    };
    // How the weapon code is reached. The weapon controller fills these when it is created; each
    // missing hook is skipped (no weapon: index 0, no throw, no scope).
    struct WeaponLink {
        std::function<int()> index;                         // the active weapon's index
        std::function<void(int)> switchTo;                  // SwitchWeapon(index); out of range picks 0
        std::function<void(int)> cycle;                     // next (+1) or previous (-1) weapon on hand
        std::function<void(int)> pick;                      // the n-th weapon on hand, from 1
        std::function<bool()> isThrow;                      // a grenade throw is running
        std::function<void(bool)> scope;                    // show or hide the weapon's scope overlay
        std::function<platform::Transform*()> bulletSpawn;  // the current weapon's muzzle point
        std::function<void()> restock;                      // refill the current weapon's spare clips
    };

    // A consumable ran out: the instant offer for `type` (waiting first or not, pausing the game or
    // not) is asked for. The offer screen subscribes; tests read it.
    static platform::Event<Orvane::Enum::InventoryType, bool /*wait*/, bool /*pause*/>&
    InstantPurchaseRequested();

    // A player controller woke: the gameplay controller keeps it as its inputControl.
    static platform::Event<InputControl*>& Registering();

    // The gameplay HUD while a gameplay controller runs (null otherwise).
    Orvane::GamePlayUI* UI() const;
    // Stops the controls: AssignInput off, locomotion and combat flags at rest.
    void ControlsPaused();
    bool isPaused() const { return !AssignInput; }
    // Adds to the stamina meter, without an upper clamp (an energy drink).
    void StaminaAdd(float value);
    // 0 right, 1 left: the camera rig's shoulder.
    void SwitchShoulder(int shoulder);
    void UnAgresive();
    void Zoom();
    void Scope(bool value);
    void HealthPackStart();
    void ShowHealthPack();
    void UseHealthPack();
    bool IsHealthPack() const { return HealthPackAmount() > 0; }
    // The number of health packs owned: the catalogue record's amount. It may hold a fraction (the
    // catalogue keeps floats); the button shows it rounded.
    float HealthPackAmount() const;
    void SetHealthPackAmount(float amount);

    void Awake() override;
    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return -10; }
    void Describe(platform::Fields& f) override;

    bool AssignInput = true;  // when false the frame stops after reading input
    platform::Ref<AnimStates> AS_Script;
    platform::Ref<Health> Health_Script;
    platform::Ref<CoverSystemControl> Cover_Script;
    platform::Ref<LadderControl> Ladder_Script;
    WeaponLink Weap_Script;
    platform::Ref<platform::Animator> anim;
    float v = 0, H = 0;       // forward and sideways input of this frame, -2..2
    float speedMultiply = 2;  // both axes while run mode is on
    bool leftfree = false, Rightfree = false;
    bool Sprint = false;
    float turn = 0;
    bool aim = false, fire = false, melee = false;
    platform::Ref<platform::GameObject> cam;      // camera rig
    platform::Ref<platform::GameObject> Mcamera;  // main camera
    OtherSettings other;
    bool zoom = false;
    int touchCount = 0;  // consecutive frames "Fire1" has been held
    Stamina stamina;
    platform::Ref<platform::Button> HealthPackButton;  // the HUD's, by the scene id below when unset
    float healthInPack = 250;                          // hit points one pack restores
    platform::Ref<platform::Text> healthPackCount;     // the text inside the button
    static constexpr const char* kHealthPackButtonId = "healthPackButton";

private:
    // The animation driver's locomotion and combat flags at rest (a pause, or a dead commando).
    void AtRest();
    void InputStep();
    void StaminaStep(float forward);
    void LookStep();
    void SwitchToFirstWeapon();
    float AnimFloat(const char* name) const;
    void ShowStamina();
    Orvane::Inventory::Details* HealthPackDetail() const;
    InputControl* Registered();

    bool staminaPaused_ = false;  // the empty meter paused the controls (only then does recovery resume them)
    float localPacks_ = 0;        // the pack count when there is no catalogue
};
