/*
 * Binds each inventory component class to the name by which data files ask for it.
 */
#include "game/inventory/RegisterInventoryTypes.h"

#include "game/inventory/InstantPurchase.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventorySelected.h"
#include "game/inventory/InventorySystem.h"
#include "game/inventory/MissionClaimInventory.h"
#include "game/inventory/PlayerInventoryAction.h"
#include "platform/core/TypeRegistry.h"

void RegisterInventoryTypes(platform::TypeRegistry& r) {
    // The string, not the C++ class name, is what scene and template files refer to, so a class
    // can be renamed freely while a changed string breaks the data using it. A new component needs
    // its own line here.
    r.Component<Orvane::Inventory::InventorySystem>("InventorySystem");
    r.Component<Orvane::Inventory::PlayerInventoryAction>("PlayerInventoryAction");
    r.Component<Orvane::Inventory::InventoryItem>("InventoryItem");
    r.Component<Orvane::Inventory::MissionClaimInventory>("MissionClaimInventory");
    r.Component<Orvane::Inventory::InstantPurchase>("InstantPurchase");
    r.Component<Orvane::Inventory::InstantPurchaseItem>("InstantPurchaseItem");
    r.Component<Orvane::Inventory::InventorySelected>("InventorySelected");
}
