#pragma once
// The daily bonus's day cards (data/dailybonus.json): one entry per day of the cycle, in order, each
// with its title and the kind of reward it pays. The cycle counter walks 0 to 8, so the file holds
// nine days; the data checker refuses any other number.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/EnumTable.h"

namespace platform {
class Fields;
}

namespace Orvane {

// What a day card pays (the stored numbers are the kinds' values).
enum class DailyRewardType {
    Cash = 0,         // cash + 100
    DefuseKit = 1,    // DefuseKit + 2
    EnergyDrink = 2,  // Drinks + 60
    FreeSpin = 3,     // nothing is granted
    Grenade = 4,      // Grenade + 3
    Pistol = 5,       // Pistol + 70
    Health = 6,       // Health + 100
    Sniper = 7,       // the AWP48 is bought
};

struct DailyBonusDay {
    std::string title;  // the card's caption ("DAY 1")
    std::string label;  // what the card says it pays ("100 CASH")
    DailyRewardType rewardType = DailyRewardType::Cash;
    void Describe(platform::Fields& f);
};

struct DailyBonusData {
    static constexpr int kCycleDays = 9;  // the cycle counter walks 0 .. kCycleDays - 1
    std::vector<DailyBonusDay> days;

    void Describe(platform::Fields& f);
    void CheckContent(const std::string& file, platform::DataErrors& errors) const;
    static std::optional<DailyBonusData> LoadFile(const std::string& path, platform::DataErrors& errors);
    static void CheckFile(const std::filesystem::path& file, platform::DataErrors& errors) {
        LoadFile(file.string(), errors);
    }
    // data/dailybonus.json, read once; no days (logged) when it is missing or bad.
    static const DailyBonusData& Shared();
};

}  // namespace Orvane

ORVANE_ENUM_NAMES(Orvane::DailyRewardType, "DailyRewardType",
                  {{"Cash", 0},
                   {"DefuseKit", 1},
                   {"EnergyDrink", 2},
                   {"FreeSpin", 3},
                   {"Grenade", 4},
                   {"Pistol", 5},
                   {"Health", 6},
                   {"Sniper", 7}});
