#pragma once
// Throws the commando's hand grenades. It owns the HUD's grenade button (which asks the weapon
// control for a throw) and its count, read from the catalogue's Grenade record; the throw animation's
// events arrive through the weapon control: "Throw" makes a grenade from the template at the hand
// and hurls it along the camera's view, "End" closes the throw. The "Grenade" key presses the button.
// It tells the weapon control how many grenades are left (WeaponControl::grenades).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Text;
class Transform;
}  // namespace platform
namespace Orvane::Inventory {
struct Details;
}
class WeaponControl;

class ThrowGrenade : public platform::Component {
public:
    static constexpr const char* kThrowButtonId = "grenadeButton";  // the HUD's button, by id

    // Grenades entered the inventory: shows the count again (the amount itself is already added).
    void AddItem(float amount);
    bool IsAvailable() const;
    // The animation's events: "Throw" throws, "End" ends the throw; other texts do nothing.
    void AnimationEvents(const std::string& value);
    // Throws one grenade now, if there is one; returns the grenade made (or null).
    platform::GameObject* Throw();
    // The count, 0 without a catalogue record.
    float amount() const;
    Orvane::Inventory::Details* detail() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    std::string grenade = "weapons/Grenade";  // template: a rigid body with a PlayerGrenade
    platform::Ref<platform::Button> throwButton;
    float range = 20;  // throw strength factor: the launch is 2 × range m/s along the view
    platform::Ref<platform::Text> countText;
    platform::Ref<platform::Transform>
        hand;  // where grenades leave from; none: the right hand, else this object
    platform::Ref<WeaponControl> weaponController;  // the weapon control above it; none: found in the parents

private:
    void LinkWeaponControl();
    void ButtonStart();
    void OnButton();
    void ShowCount();

    bool reported_ = false;  // a missing catalogue record was logged
};
