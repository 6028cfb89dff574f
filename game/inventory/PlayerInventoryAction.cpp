/*
 * Turns each item use heard from the inventory into a call to the weapon hook or a message to this
 * object's own components. The subscription follows the enabled state, while the drink model is
 * switched separately by a message handler set up in Awake. Apart from the hook and the model
 * reference, it keeps no state between uses.
 */
#include "game/inventory/PlayerInventoryAction.h"

#include <spdlog/spdlog.h>

#include "game/inventory/InventorySystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace Orvane::Inventory {

using Enum::InventoryType;

namespace {
struct ActionEvents {
    platform::Event<PlayerInventoryAction*> registering;
};
}  // namespace

platform::Event<PlayerInventoryAction*>& PlayerInventoryAction::Registering() {
    return platform::CurrentState<ActionEvents>().registering;
}

void PlayerInventoryAction::Awake() {
    // The animation hook reaches the commando by message: 1 entering the drink, 0 leaving it.
    Handles("OnPlayerDrinkModel",
            [this](const platform::MessageArg& a) { OnPlayerDrinkModel(platform::MessageInt(a) != 0); });
}

void PlayerInventoryAction::OnEnable() {
    // OnDisable removes this same object and method pair, so enabling again does not leave two
    // listeners that would apply one use twice.
    InventorySystem::ItemUse().Add(this, &PlayerInventoryAction::InventoryAction);
    Registering().Raise(this);
}

void PlayerInventoryAction::OnDisable() {
    InventorySystem::ItemUse().Remove(this, &PlayerInventoryAction::InventoryAction);
}

void PlayerInventoryAction::InventoryAction(InventoryType type, float amout) {
    const int value = static_cast<int>(type);
    // The range test relies on the numeric order of the enumeration: kind 14 with amount 30 calls
    // weaponAction(14, 30), while 15 goes on to the switch. Reordering the kinds would change
    // which ones are drawn as weapons.
    if (value >= 0 && value <= 14) {
        if (weaponAction)
            weaponAction(value, amout);
        else
            spdlog::debug("PlayerInventoryAction: no weapons linked; {} not drawn", value);
        return;
    }
    switch (type) {
        case InventoryType::Drinks:
            gameObject().SendMessage("StaminaAdd", amout);
            break;
        case InventoryType::Health:
            // The amount is not passed on here, unlike for drinks and grenades.
            gameObject().SendMessage("ShowHealthPack");
            break;
        case InventoryType::Grenade:
            gameObject().SendMessage("AddItem", amout);
            break;
        default:
            break;
    }
}

void PlayerInventoryAction::OnPlayerDrinkModel(bool isActive) {
    if (drinkModel) drinkModel->SetActive(isActive);
}

void PlayerInventoryAction::Describe(platform::Fields& f) {
    f.Field("drinkModel", drinkModel, {.doc = "shown in the hand while the drink animation plays"});
}

}  // namespace Orvane::Inventory
