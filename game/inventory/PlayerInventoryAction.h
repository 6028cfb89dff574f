#pragma once
// The player's item-use handler, on the commando: hears the inventory's ItemUse while enabled and
// turns a used weapon into a weapon switch. It announces itself when it becomes active (the
// gameplay controller keeps the last one and fills `weaponAction`). The other item kinds (stamina,
// health packs, grenades) come with world pick-ups.
#include <functional>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Orvane::Inventory {

class PlayerInventoryAction : public platform::Component {
public:
    static platform::Event<PlayerInventoryAction*>& Registering();

    // An item was used: a firearm (kinds 0 to 14) becomes the weapon in hand.
    void InventoryAction(Enum::InventoryType type, float amout);

    void OnEnable() override;
    void OnDisable() override;

    // The weapon control's InventoryAction(kind, ammo): switches unless that weapon is in hand.
    std::function<void(int, float)> weaponAction;
};

}  // namespace Orvane::Inventory
