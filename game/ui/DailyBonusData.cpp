/*
 * Loads the day cards from JSON and accepts them only whole: a record that fails to read or has
 * the wrong number of days yields nothing. Errors are collected in the caller's list, and Shared
 * turns a failure into an empty set.
 */
#include "game/ui/DailyBonusData.h"

#include <spdlog/spdlog.h>

#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"

namespace Orvane {

void DailyBonusDay::Describe(platform::Fields& f) {
    f.Field("title", title, {.required = true, .doc = "the card's caption"});
    f.Field("label", label, {.doc = "what the card says it pays"});
    f.Field("rewardType", rewardType, {.required = true});
}

void DailyBonusData::Describe(platform::Fields& f) {
    f.Field("days", days, {.required = true, .doc = "the day cards of the cycle, in order"});
}

void DailyBonusData::CheckContent(const std::string& file, platform::DataErrors& errors) const {
    if (days.size() != static_cast<size_t>(kCycleDays))
        errors.push_back(
            {file, "/days",
             "the cycle has " + std::to_string(kCycleDays) + " days, not " + std::to_string(days.size())});
}

std::optional<DailyBonusData> DailyBonusData::LoadFile(const std::string& path,
                                                       platform::DataErrors& errors) {
    // The list may already hold errors from earlier calls, so success is judged by whether this
    // call added any.
    size_t before = errors.size();
    DailyBonusData data;
    if (!platform::LoadRecord(path, data, errors)) {
        // Makes sure a failed load leaves at least one error, even if the reader reported none.
        if (errors.size() == before)
            errors.push_back({platform::DataPaths::Relative(path), "", "the daily bonus could not be read"});
        return std::nullopt;
    }
    data.CheckContent(platform::DataPaths::Relative(path), errors);
    if (errors.size() != before) return std::nullopt;
    return data;
}

const DailyBonusData& DailyBonusData::Shared() {
    // The initializer of a function-local static runs once, so a failed load is logged once and
    // the set stays empty until the program ends.
    static const DailyBonusData data = [] {
        const auto path = platform::DataPaths::Root() / "dailybonus.json";
        platform::DataErrors errors;
        if (auto loaded = LoadFile(path.string(), errors)) return *loaded;
        spdlog::error("the daily bonus could not be loaded; it has no days this run");
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        return DailyBonusData{};
    }();
    return data;
}

}  // namespace Orvane
