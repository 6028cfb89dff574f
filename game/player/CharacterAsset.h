#pragma once
// The playable characters: each one's record (name, player type, the five stat bars, price, base
// look and the accessories it offers) and, kept for the rest of the run across scene loads, the
// accessories it wears and its chosen outfit tint. The menu's showroom and the gameplay commando of
// the same player type read the same asset, so what is worn in the menu is worn in the mission.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/common/Enum.h"
#include "game/common/PlayerType.h"
#include "game/player/HumanoidBody.h"

namespace Orvane::Inventory {

using Orvane::Enum::InventoryType;

struct UI_Inventory {
    std::string name;  // the card's label
    InventoryType type = InventoryType::None;
    std::string icon;
};

// One accessory the model can wear: the item kind it shows, and the kind it cannot be worn with.
struct InventoryProps {
    std::string name;
    InventoryType type = InventoryType::None;
    InventoryType similarType = InventoryType::None;
};

struct CharacterDetail {
    std::string name = "gangster";
    PlayerType playerType = PlayerType::Simple;
    int health = 100, energy = 100, power = 100, shield = 100, speed = 100;
    int price = 0;  // cash to unlock; 0: owned from the start
    glm::vec3 skin{0.78f, 0.6f, 0.46f};
    glm::vec3 vest{0.184f, 0.2f, 0.157f};
    glm::vec3 boots{0.16f, 0.15f, 0.13f};
    HumanoidBody::Headgear headgear = HumanoidBody::Headgear::None;
    glm::vec3 headgearColour{0.12f, 0.12f, 0.13f};
    bool sunGlasses = false;
    std::vector<UI_Inventory> inventories;
    std::vector<InventoryProps> props;
    // Run-time: the accessories worn, in the order put on, and the outfit tint chosen.
    std::vector<InventoryType> selectedInventory;
    int tint = -1;  // index into OutfitTints(); -1: the character's own vest

    bool Wears(InventoryType t) const;
    const InventoryProps* PropOf(InventoryType t) const;
};

class CharacterAsset {
public:
    // Every character in screen order; the same objects for the whole run.
    static std::vector<CharacterDetail>& All();
    // The character of a player type; an unknown type is the first character (logged).
    static CharacterDetail& For(PlayerType type);
    // The outfit tints the skin switch offers.
    static const std::vector<glm::vec3>& OutfitTints();
    // The profile key that records a bought character.
    static std::string OwnedKey(const CharacterDetail& d);
    static bool Owned(const CharacterDetail& d);
    enum class BuyResult { Bought, AlreadyOwned, ShortOfCash };
    // Unlocks a character for its price: the debit and the owned key are written in the same frame,
    // so they reach the profile in one commit. Short of cash, nothing changes.
    static BuyResult Buy(const CharacterDetail& d);
    // Back to a fresh run (nothing worn, no tint): tests and a new profile.
    static void ResetRun();
};

}  // namespace Orvane::Inventory
