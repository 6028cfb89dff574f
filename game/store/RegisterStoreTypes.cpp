/*
 * Hands the registry one name for each component class of the crate, loot and store screens, so
 * that scenes and templates can ask for them by that name.
 */
#include "game/store/RegisterStoreTypes.h"

#include "game/store/CharacterSelection.h"
#include "game/store/ClaimUpgradeRows.h"
#include "game/store/CratesSystem.h"
#include "game/store/InventoryStore.h"
#include "game/store/InventoryUpgrade.h"
#include "game/store/ItemGroupHandler.h"
#include "game/store/ItemModels.h"
#include "game/store/LootsStore.h"
#include "game/store/MysteryBox.h"
#include "game/store/RewardScreen.h"
#include "game/store/StoreItem.h"
#include "platform/core/TypeRegistry.h"

void RegisterStoreTypes(platform::TypeRegistry& r) {
    // The string is the key, not the C++ name: a class can be renamed while its string stays, but
    // changing a string breaks the data that uses it.
    r.Component<Orvane::Store::InventoryStore>("InventoryStore");
    r.Component<Orvane::Store::StoreTabButton>("StoreTabButton");
    r.Component<Orvane::Store::ItemGroupHandler>("ItemGroupHandler");
    r.Component<Orvane::Store::StoreItem>("StoreItem");
    r.Component<Orvane::Store::ItemModels>("ItemModels");
    r.Component<Orvane::Inventory::InventoryUpgrade>("InventoryUpgrade");
    r.Component<Orvane::Inventory::CharacterSelection>("CharacterSelection");
    r.Component<Orvane::Inventory::CharacterCancel>("CharacterCancel");
    r.Component<Orvane::Inventory::ClaimUpgradeRows>("ClaimUpgradeRows");
    // The strings carry no namespace, though the classes come from three, so each must be unique
    // across Store, Inventory and Crates.
    r.Component<Orvane::Crates::Crate>("Crate");
    r.Component<Orvane::Crates::CratesSystem>("CratesSystem");
    r.Component<Orvane::Crates::RewardItem>("RewardItem");
    r.Component<Orvane::Crates::RewardScreen>("RewardScreen");
    r.Component<Orvane::Crates::MysteryBox>("MysteryBox");
    r.Component<Orvane::Inventory::LootsStore>("LootsStore");
    r.Component<Orvane::Inventory::LootsItem>("LootsItem");
    r.Component<Orvane::Inventory::LootsCancel>("LootsCancel");
}
