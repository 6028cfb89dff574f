#pragma once
// What the four crate kinds may hold (data/crates.json): one prize list per kind, each prize with its
// name, its picture and what it pays (cash, experience, or a catalogue item and a count). The crate
// screen draws from these lists, and PayPrize is the one place a prize reaches the player, so a won
// crate's opening uses it up and pays within one frame, and both land in the same store commit.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "platform/data/DataError.h"
#include "platform/data/EnumTable.h"

namespace platform {
class Fields;
}

namespace Orvane::Crates {

// The prize kinds; there is no 0.
enum class Prize {
    AWP = 1,
    M4A1 = 2,
    Scar = 3,
    Russian_AR = 4,
    Galil = 5,
    Ak_47 = 6,
    Famas_F1 = 7,
    MP5 = 8,
    Benelli_Shotgun = 9,
    helmet = 10,
    bag = 11,
    vest = 12,
    energyDrink = 13,
    mask1 = 14,
    mask2 = 15,
    mask3 = 16,
    mask4 = 17,
    mask5 = 18,
    mask6 = 19,
    mask7 = 20,
    cash = 21,
    gold = 22,
    xp = 23
};

enum class CrateType { Crate1 = 0, Crate2 = 1, Crate3 = 2, Crate4 = 3 };
constexpr int kCrateKinds = 4;

struct PrizeContent {
    std::string name;   // shown on the reward screen
    std::string image;  // picture name
    std::string model;  // optional object template shown growing out of the crate
    Prize prize = Prize::cash;
    // What it pays: cash and xp prizes add `amount` to the balance; any other prize adds `amount`
    // to the count of the catalogue record `item` (and owns it when the item is kept once bought).
    Enum::InventoryType item = Enum::InventoryType::None;
    int amount = 0;  // >= 1

    void Describe(platform::Fields& f);
};

struct CrateModels {
    std::vector<PrizeContent> prizeType1Models, prizeType2Models, prizeType3Models, prizeType4Models;

    void Describe(platform::Fields& f);
    // The list of a crate kind by its place on the screen (0..3); an empty list past the end.
    const std::vector<PrizeContent>& ListOf(int kind) const;

    // Content rules beyond the field list: every list has prizes; every prize has a name, a picture
    // and a positive amount; an item prize names a kind the catalogue has; gold (the game has no gold
    // balance) is refused.
    void CheckContent(const std::string& file, const std::filesystem::path& catalogue,
                      platform::DataErrors& errors) const;
    static std::optional<CrateModels> LoadFile(const std::string& path, platform::DataErrors& errors);
    // The data checker's rule for data/crates.json.
    static void CheckFile(const std::filesystem::path& file, platform::DataErrors& errors) {
        LoadFile(file.string(), errors);
    }
    // data/crates.json, read on first use; empty lists (logged) when it is missing or bad.
    static const CrateModels& Shared();
};

// Adds the prize to the player's cash, experience or catalogue (the catalogue writes through before
// the frame's commit). False, logged, when there is nothing to pay it into.
bool PayPrize(const PrizeContent& prize);

// Crates won from mystery boxes and not opened yet, per kind; stored under "MysteryCrate" + kind.
int HeldCrates(int kind);
void AddHeldCrate(int kind, int count);
std::string HeldCrateKey(int kind);

}  // namespace Orvane::Crates

ORVANE_ENUM_NAMES(
    Orvane::Crates::Prize, "MysteryBox.Prize",
    {{"AWP", 1},    {"M4A1", 2},     {"Scar", 3},         {"Russian_AR", 4},      {"Galil", 5},
     {"Ak_47", 6},  {"Famas_F1", 7}, {"MP5", 8},          {"Benelli_Shotgun", 9}, {"helmet", 10},
     {"bag", 11},   {"vest", 12},    {"energyDrink", 13}, {"mask1", 14},          {"mask2", 15},
     {"mask3", 16}, {"mask4", 17},   {"mask5", 18},       {"mask6", 19},          {"mask7", 20},
     {"cash", 21},  {"gold", 22},    {"xp", 23}});
ORVANE_ENUM_NAMES(Orvane::Crates::CrateType, "MysteryBox.CrateType",
                  {{"Crate1", 0}, {"Crate2", 1}, {"Crate3", 2}, {"Crate4", 3}});
