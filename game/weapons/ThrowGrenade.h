#pragma once
// Throws the commando's hand grenades. It owns the HUD's grenade button (which asks the weapon
// control for a throw) and its count, read from the catalogue's Grenade record; the throw animation's
// events arrive through the weapon control: "Throw" makes a grenade from the template at the hand
// and hurls it along the camera's view, "End" closes the throw. The "Grenade" key presses the button.
// It tells the weapon control how many grenades are left (WeaponControl::grenades).
// In the training yard (the weapon control's allWeaponsOnHand) the thrower keeps a count of its own,
// `yardGrenades`, and each grenade thrown comes back `yardRefillSeconds` later: the yard never reads
// nor changes the catalogue's record, so trying grenades there costs the profile nothing.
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
    // The count: the yard's own in the training yard, else the catalogue's (0 without its record).
    float amount() const;
    // Grenades come from the yard's own count, not the catalogue.
    bool InYard() const;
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
    int yardGrenades = 5;                           // grenades on hand in the training yard, >= 0
    float yardRefillSeconds = 4;  // seconds before a grenade thrown in the yard is back, >= 0

private:
    void LinkWeaponControl();
    void ButtonStart();
    void OnButton();
    void ShowCount();
    void RefillYardGrenade();

    bool reported_ = false;  // a missing catalogue record was logged
    int yardCount_ = -1;     // grenades left in the yard; -1 until the yard's count is first read
};
