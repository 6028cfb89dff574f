#include "game/store/RegisterStoreTypes.h"

#include "game/store/CharacterItem.h"
#include "game/store/CharacterSelection.h"
#include "game/store/CustomCharacterUI.h"
#include "game/store/CustomItem.h"
#include "game/store/InventoryStore.h"
#include "game/store/InventoryUpgrade.h"
#include "game/store/ItemGroupHandler.h"
#include "game/store/ItemModels.h"
#include "game/store/StoreItem.h"
#include "platform/core/TypeRegistry.h"

void RegisterStoreTypes(platform::TypeRegistry& r) {
    r.Component<Orvane::Store::InventoryStore>("InventoryStore");
    r.Component<Orvane::Store::StoreTabButton>("StoreTabButton");
    r.Component<Orvane::Store::ItemGroupHandler>("ItemGroupHandler");
    r.Component<Orvane::Store::StoreItem>("StoreItem");
    r.Component<Orvane::Store::ItemModels>("ItemModels");
    r.Component<Orvane::Inventory::InventoryUpgrade>("InventoryUpgrade");
    r.Component<Orvane::Inventory::CharacterSelection>("CharacterSelection");
    r.Component<Orvane::Inventory::CharacterCancel>("CharacterCancel");
    r.Component<Orvane::Inventory::CharacterItem>("CharacterItem");
    r.Component<CustomCharacterUI>("CustomCharacterUI");
    r.Component<CustomItem>("CustomItem");
}
