/*
 * Loads the wheel's table from JSON and checks it before any of it is used. The Describe methods
 * give the limits of single fields, and CheckContent adds the rules that span records, such as
 * unique prize IDs and a bounded total chance. LoadFile returns data only when neither step adds
 * an error, so a table is taken whole or not at all. Shared keeps the one result for the whole
 * run.
 */
#include "game/ui/DailySpinData.h"

#include <cmath>
#include <set>

#include <spdlog/spdlog.h>

#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"

namespace Orvane {

void BonusItem::Describe(platform::Fields& f) {
    f.Field("name", name, {.doc = "editor label"});
    f.Field("ID", ID, {.required = true, .doc = "the prize it pays (an ID of `prizes`)"});
    f.Field("ProbabilityPercent", ProbabilityPercent,
            {.min = 0, .aboveMin = true, .required = true, .doc = "chance in percent, > 0"});
    // The maximum sits just under 360, which would be the same direction as 0.
    f.Field("Angle", Angle,
            {.min = 0, .max = 359.999, .required = true, .doc = "degrees, where the arrow stops for it"});
}

void SpinPrize::Describe(platform::Fields& f) {
    f.Field("ID", ID, {.required = true});
    f.Field("rewardText", rewardText, {.required = true, .doc = "the reward panel's text"});
    f.Field("type", type, {.required = true, .doc = "Cash, or the catalogue record whose count grows"});
    f.Field("amount", amount, {.min = 0, .required = true, .doc = "cash or item count"});
}

void DailySpinData::Describe(platform::Fields& f) {
    f.Field("spinPrice", spinPrice, {.min = 0, .doc = "cash for a paid spin"});
    f.Field("BonusItems", BonusItems, {.min = 1, .max = 36, .required = true, .doc = "the wheel's segments"});
    f.Field("prizes", prizes, {.min = 1, .required = true, .doc = "what each prize ID pays"});
}

// Searches in table order. The pointer goes into `prizes`, so it holds only while that vector is
// unchanged.
const SpinPrize* DailySpinData::Prize(int id) const {
    for (const SpinPrize& p : prizes)
        if (p.ID == id) return &p;
    return nullptr;
}

// Notes each breach and goes on, so one run reports them together. Paths count from 0: a second
// prize repeating the first one's ID is reported at "/prizes/1/ID".
void DailySpinData::CheckContent(const std::string& file, platform::DataErrors& errors) const {
    std::set<int> ids;
    for (size_t i = 0; i < prizes.size(); ++i)
        if (!ids.insert(prizes[i].ID).second)
            errors.push_back({file, "/prizes/" + std::to_string(i) + "/ID", "two prizes have this ID"});
    double total = 0;
    std::set<long> angles;
    for (size_t i = 0; i < BonusItems.size(); ++i) {
        const BonusItem& b = BonusItems[i];
        const std::string at = "/BonusItems/" + std::to_string(i);
        // Written as !(x > 0) because NaN fails every comparison and would slip past x <= 0. A
        // refused chance stays out of the total, where NaN or infinity would spoil the sum.
        if (!(b.ProbabilityPercent > 0) || !std::isfinite(b.ProbabilityPercent))
            errors.push_back({file, at + "/ProbabilityPercent", "a segment's chance must be above 0"});
        else
            total += b.ProbabilityPercent;
        if (!Prize(b.ID)) errors.push_back({file, at + "/ID", "no prize has this ID"});
        // Angles are compared as whole thousandths of a degree, so 45.0001 and 45.0004 both become
        // 45000 and clash.
        if (!angles.insert(std::lround(b.Angle * 1000)).second)
            errors.push_back({file, at + "/Angle", "two segments stop at this angle"});
    }
    // The draw tolerates the float sum of a 100 % table; anything clearly above it is refused.
    if (total > 100.01)
        errors.push_back({file, "/BonusItems", "the chances add up to more than 100 percent"});
}

std::optional<DailySpinData> DailySpinData::LoadFile(const std::string& path, platform::DataErrors& errors) {
    // The list may already hold errors from other files, so success is judged by whether it grew,
    // not by whether it is empty.
    size_t before = errors.size();
    DailySpinData data;
    if (!platform::LoadRecord(path, data, errors)) {
        // A read that fails without giving a reason still leaves one error for the caller.
        if (errors.size() == before)
            errors.push_back({platform::DataPaths::Relative(path), "", "the spin wheel could not be read"});
        return std::nullopt;
    }
    data.CheckContent(platform::DataPaths::Relative(path), errors);
    if (errors.size() != before) return std::nullopt;
    return data;
}

const DailySpinData& DailySpinData::Shared() {
    // The static is built on the first call and then stays, so edits to the file show only after a
    // restart.
    static const DailySpinData data = [] {
        const auto path = platform::DataPaths::Root() / "dailyspin.json";
        platform::DataErrors errors;
        if (auto loaded = LoadFile(path.string(), errors)) return *loaded;
        spdlog::error("the spin wheel could not be loaded; the wheel has no segments this run");
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        // Only the lists are emptied; spinPrice keeps its default of 200.
        DailySpinData none;
        none.BonusItems.clear();
        none.prizes.clear();
        return none;
    }();
    return data;
}

}  // namespace Orvane
