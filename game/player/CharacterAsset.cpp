/*
 * Builds the roster in code on first use and hands out references into that one list, so a choice
 * written to a record by one caller is seen by the next. Worn accessories and tint live only in
 * those records, while purchases are kept in Prefs under a key made from the character's name.
 * Buying goes through Owned first, then the cash check, then the debit and the stored flag.
 */
#include "game/player/CharacterAsset.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "platform/store/Prefs.h"

namespace Orvane::Inventory {

using IT = InventoryType;

namespace {

// Where an accessory sits decides what it excludes: the medical pouch and the defuse kit both hang
// on the right hip.
std::vector<InventoryProps> StandardProps() {
    // The defuse kit and the pouch name each other, so the exclusion can be read from whichever of
    // the two is looked up; None marks an accessory that excludes nothing.
    return {{"Armour plate", IT::Shield, IT::None},
            {"Knife", IT::Knife, IT::None},
            {"Grenades", IT::Grenade, IT::None},
            {"Defuse kit", IT::DefuseKit, IT::Health},
            {"Medical pouch", IT::Health, IT::DefuseKit}};
}

UI_Inventory Card(const char* name, IT type, const char* icon) { return {name, type, icon}; }

std::vector<CharacterDetail> MakeRoster() {
    // Sized up front because the references below point into the vector; growing it later could
    // move the elements and leave them dangling.
    std::vector<CharacterDetail> all(4);
    CharacterDetail& rook = all[0];
    // No price is set here, so it stays 0 and Owned holds from the start; that also makes the
    // first record a usable fallback in For.
    rook.name = "Rook";
    rook.playerType = PlayerType::Simple;
    rook.health = 70, rook.energy = 65, rook.power = 55, rook.shield = 50, rook.speed = 80;
    rook.skin = {0.86f, 0.68f, 0.54f};
    rook.vest = {0.25f, 0.29f, 0.2f};
    rook.headgear = HumanoidBody::Headgear::None;

    CharacterDetail& viper = all[1];
    viper.name = "Viper";
    viper.playerType = PlayerType::Gangster;
    viper.health = 65, viper.energy = 80, viper.power = 70, viper.shield = 45, viper.speed = 90;
    viper.price = 1500;
    viper.skin = {0.55f, 0.38f, 0.27f};
    viper.vest = {0.13f, 0.13f, 0.14f};
    viper.boots = {0.1f, 0.1f, 0.1f};
    viper.headgear = HumanoidBody::Headgear::Beanie;
    viper.headgearColour = {0.11f, 0.11f, 0.12f};
    viper.sunGlasses = true;

    CharacterDetail& sarge = all[2];
    sarge.name = "Sarge";
    sarge.playerType = PlayerType::Commando;
    sarge.health = 90, sarge.energy = 60, sarge.power = 85, sarge.shield = 80, sarge.speed = 55;
    sarge.price = 3000;
    sarge.skin = {0.7f, 0.52f, 0.38f};
    sarge.vest = {0.36f, 0.32f, 0.22f};
    sarge.headgear = HumanoidBody::Headgear::Cap;
    sarge.headgearColour = {0.3f, 0.33f, 0.22f};

    CharacterDetail& ghost = all[3];
    ghost.name = "Ghost";
    ghost.playerType = PlayerType::Ranger;
    ghost.health = 75, ghost.energy = 90, ghost.power = 75, ghost.shield = 65, ghost.speed = 85;
    ghost.price = 5000;
    ghost.skin = {0.93f, 0.78f, 0.66f};
    ghost.vest = {0.22f, 0.24f, 0.27f};
    ghost.boots = {0.2f, 0.19f, 0.17f};
    ghost.headgear = HumanoidBody::Headgear::Hood;
    ghost.headgearColour = {0.2f, 0.22f, 0.25f};

    for (CharacterDetail& d : all) {
        d.props = StandardProps();
        // The cards cover the same five kinds as the props, so PropOf finds an accessory for every
        // card's type.
        d.inventories = {Card("ARMOUR", IT::Shield, "icons/shield"), Card("KNIFE", IT::Knife, "icons/knife"),
                         Card("GRENADES", IT::Grenade, "icons/grenade"),
                         Card("DEFUSE KIT", IT::DefuseKit, "icons/defusekit"),
                         Card("MEDKIT", IT::Health, "icons/health")};
    }
    return all;
}

}  // namespace

bool CharacterDetail::Wears(InventoryType t) const {
    return std::find(selectedInventory.begin(), selectedInventory.end(), t) != selectedInventory.end();
}

// The pointer leads into props and goes stale if that vector is changed; null means the character
// does not offer the kind.
const InventoryProps* CharacterDetail::PropOf(InventoryType t) const {
    for (const InventoryProps& p : props)
        if (p.type == t) return &p;
    return nullptr;
}

std::vector<CharacterDetail>& CharacterAsset::All() {
    // Callers keep references into this list, so its elements may be edited but not added or
    // removed.
    static std::vector<CharacterDetail> all = MakeRoster();
    return all;
}

CharacterDetail& CharacterAsset::For(PlayerType type) {
    std::vector<CharacterDetail>& all = All();
    for (CharacterDetail& d : all)
        if (d.playerType == type) return d;
    spdlog::warn("CharacterAsset: no character of player type {}; the first one is used",
                 static_cast<int>(type));
    // Needs a roster that is not empty.
    return all.front();
}

const std::vector<glm::vec3>& CharacterAsset::OutfitTints() {
    // The chosen tint is stored as an index, so reordering this list changes what a stored choice
    // shows.
    static const std::vector<glm::vec3> tints = {{0.25f, 0.29f, 0.2f},
                                                 {0.36f, 0.32f, 0.22f},
                                                 {0.13f, 0.13f, 0.14f},
                                                 {0.22f, 0.24f, 0.27f},
                                                 {0.42f, 0.2f, 0.16f}};
    return tints;
}

// Viper's key is "CharacterPurchasedViper"; renaming a character therefore loses its recorded
// purchase.
std::string CharacterAsset::OwnedKey(const CharacterDetail& d) { return "CharacterPurchased" + d.name; }

bool CharacterAsset::Owned(const CharacterDetail& d) {
    return d.price <= 0 || platform::Prefs::GetInt(OwnedKey(d), 0) == 1;
}

CharacterAsset::BuyResult CharacterAsset::Buy(const CharacterDetail& d) {
    // Tested before the cash, so a repeated purchase costs nothing.
    if (Owned(d)) return BuyResult::AlreadyOwned;
    Generic* g = Generic::Instance();
    // A missing Generic is reported as short of cash too.
    if (!g || g->Cash() < d.price) return BuyResult::ShortOfCash;
    // The argument is a change, not a new balance: buying Viper passes -1500.
    g->SetCash(-d.price);
    platform::Prefs::SetInt(OwnedKey(d), 1);
    spdlog::info("CharacterAsset: {} bought for {}", d.name, d.price);
    return BuyResult::Bought;
}

void CharacterAsset::ResetRun() {
    // Clears the records in place, so references to them stay valid; purchases in Prefs are
    // untouched.
    for (CharacterDetail& d : All()) {
        d.selectedInventory.clear();
        d.tint = -1;
    }
}

}  // namespace Orvane::Inventory
