/*
 * Loads the achievements catalogue from JSON and refuses it whole if an entry breaks a rule.
 * Shared calls LoadFile once per run; LoadFile reads the record, then runs CheckContent for rules
 * that compare two fields or are stricter than the field limits. Problems are added to the
 * caller's error list, and a catalogue is returned only when none were added.
 */
#include "game/meta/AchievementsData.h"

#include <spdlog/spdlog.h>

#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"

namespace Orvane::Achievements {
void ItemData::Describe(platform::Fields& f) {
    f.Field("Title", Title, {.required = true});
    f.Field("description", description);
    f.Field("max", max, {.min = 1, .doc = "target"});
    f.Field("valueOfReward", valueOfReward, {.min = 0, .doc = "XP paid when the reward is collected"});
    f.Field("icon", icon, {.doc = "picture name"});
    f.Field("type", type, {.required = true});
    f.Field("current", values.current, {.min = 0, .doc = "progress at the start of a fresh profile"});
}

void AchievementsData::Describe(platform::Fields& f) {
    // The limit is the progress reader's own: the file holds one record per entry, and Decode
    // refuses a longer list.
    f.Field("gameAchievements", gameAchievements,
            {.max = static_cast<double>(ProgressFile::kMaxRecords),
             .required = true,
             .doc = "the catalogue; entries of one kind take progress in this order"});
}

void AchievementsData::CheckContent(const std::string& file, platform::DataErrors& errors) const {
    if (gameAchievements.empty())
        errors.push_back({file, "/gameAchievements", "the catalogue has no entries"});
    for (size_t i = 0; i < gameAchievements.size(); ++i) {
        const ItemData& d = gameAchievements[i];
        const std::string at = "/gameAchievements/" + std::to_string(i);
        if (d.Title.empty()) errors.push_back({file, at + "/Title", "the entry has no title"});
        if (d.valueOfReward <= 0) errors.push_back({file, at + "/valueOfReward", "the entry pays no XP"});
        // With max 10 an entry may start at 9 but not at 10: UpdateAchievements passes over
        // entries already at their target, so this one would never be announced.
        if (d.values.current >= d.max)
            errors.push_back(
                {file, at + "/current", "the entry starts finished; a fresh profile starts below max"});
    }
}

std::optional<AchievementsData> AchievementsData::LoadFile(const std::string& path,
                                                           platform::DataErrors& errors) {
    // The list may already hold errors from other files, so success is judged by whether it grew,
    // not by whether it is empty.
    size_t before = errors.size();
    AchievementsData data;
    if (!platform::LoadRecord(path, data, errors)) {
        if (errors.size() == before)
            errors.push_back({platform::DataPaths::Relative(path), "", "the achievements could not be read"});
        return std::nullopt;
    }
    data.CheckContent(platform::DataPaths::Relative(path), errors);
    if (errors.size() != before) return std::nullopt;
    return data;
}

const AchievementsData& AchievementsData::Shared() {
    // The lambda runs on the first call only, so after a failed load the catalogue stays empty
    // until the program restarts.
    static const AchievementsData data = [] {
        const auto path = platform::DataPaths::Root() / "achievements.json";
        platform::DataErrors errors;
        if (auto loaded = LoadFile(path.string(), errors)) return *loaded;
        spdlog::error("the achievements catalogue could not be loaded; there are no achievements this run");
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        return AchievementsData{};
    }();
    return data;
}

}  // namespace Orvane::Achievements
