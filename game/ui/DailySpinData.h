#pragma once
// The daily spin wheel's content (data/dailyspin.json): the price of a paid spin, the wheel's
// segments with their odds and stopping angles, and the prize each segment's ID pays. Read once by
// the wheel and the spin screen; the data checker refuses odds that are not positive, segments whose
// prize is not in the table, and prizes of item kinds the game does not know.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "platform/data/DataError.h"

namespace platform {
class Fields;
}

namespace Orvane {

// One segment of the wheel.
struct BonusItem {
    std::string name;              // editor label
    int ID = 0;                    // the prize it pays (SpinPrize::ID)
    float ProbabilityPercent = 0;  // chance in percent, > 0; the wheel's percentages sum to at most 100
    float Angle = 0;               // degrees, [0, 360): where the arrow stops for this prize

    float Percent() const { return ProbabilityPercent / 100; }
    bool operator<(const BonusItem& o) const { return Percent() < o.Percent(); }
    void Describe(platform::Fields& f);
};

// What a prize ID pays: cash (type Cash) or an amount added to a catalogue record's count.
struct SpinPrize {
    int ID = 0;
    std::string rewardText;  // the reward panel's text, exactly as shown
    Enum::InventoryType type = Enum::InventoryType::Cash;
    int amount = 0;  // cash or item count, >= 0

    void Describe(platform::Fields& f);
};

struct DailySpinData {
    int spinPrice = 200;  // cash for a paid spin, >= 0
    std::vector<BonusItem> BonusItems;
    std::vector<SpinPrize> prizes;

    // The prize of an ID; null for an ID the table does not have (the panel keeps its text).
    const SpinPrize* Prize(int id) const;

    void Describe(platform::Fields& f);
    void CheckContent(const std::string& file, platform::DataErrors& errors) const;
    static std::optional<DailySpinData> LoadFile(const std::string& path, platform::DataErrors& errors);
    static void CheckFile(const std::filesystem::path& file, platform::DataErrors& errors) {
        LoadFile(file.string(), errors);
    }
    // data/dailyspin.json, read once; an empty wheel (logged) when it is missing or bad.
    static const DailySpinData& Shared();
};

}  // namespace Orvane
