#pragma once
// The player's item-use handler, on the commando: hears the inventory's ItemUse while enabled and
// turns a used item into its effect on the commando: a firearm becomes the weapon in hand, a drink
// adds stamina, a health pack or grenade pick redraws the count on the HUD. It announces itself when
// it becomes active (the gameplay controller keeps it and fills `weaponAction`). The other effects go
// to the commando's own components by message ("StaminaAdd", "ShowHealthPack", "AddItem"), which
// this folder cannot name. While the drink animation plays it shows `drinkModel` in the hand.
#include <functional>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace Orvane::Inventory {

class PlayerInventoryAction : public platform::Component {
public:
    static platform::Event<PlayerInventoryAction*>& Registering();

    // An item was used: firearms (kinds 0 to 14) are drawn, Drinks add `amout` stamina, Health
    // redraws the health packs, Grenade adds `amout` grenades to the thrower; anything else nothing.
    void InventoryAction(Enum::InventoryType type, float amout);
    // The drink animation began (true) or ended: shows or hides the drink in the hand.
    void OnPlayerDrinkModel(bool isActive);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(platform::Fields& f) override;

    // The weapon control's InventoryAction(kind, ammo): switches unless that weapon is in hand.
    std::function<void(int, float)> weaponAction;
    platform::Ref<platform::GameObject> drinkModel;  // the can shown in the hand while drinking
};

}  // namespace Orvane::Inventory
