#pragma once
// The achievements catalogue (data/achievements.json): every goal with its title, text, kind,
// target and XP reward, in the order in which entries of one kind take progress (tiers).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/meta/AchievementsFile.h"
#include "game/meta/AchievementsType.h"
#include "platform/data/DataError.h"

namespace platform {
class Fields;
}

namespace Orvane::Achievements {

struct ItemData {
    std::string Title;
    std::string description;
    int max = 1;              // target
    int valueOfReward = 100;  // XP paid on collection
    std::string icon;         // picture name
    Type type = Type::EnemyKill;
    ItemValue values;  // the saved part; the catalogue gives its starting values

    void Describe(platform::Fields& f);
};

struct AchievementsData {
    std::vector<ItemData> gameAchievements;

    void Describe(platform::Fields& f);
    // Content rules beyond the fields: every entry has a title, a target above 0 and a reward.
    void CheckContent(const std::string& file, platform::DataErrors& errors) const;

    static std::optional<AchievementsData> LoadFile(const std::string& path, platform::DataErrors& errors);
    // The data checker's rule for data/achievements.json.
    static void CheckFile(const std::filesystem::path& file, platform::DataErrors& errors) {
        LoadFile(file.string(), errors);
    }
    // data/achievements.json, read once; an empty catalogue (logged) when it is missing or bad.
    static const AchievementsData& Shared();
};

}  // namespace Orvane::Achievements
