/*
 * Loads the mission lists of both campaigns from JSON, validates them and answers lookups by
 * campaign and number. Shared() triggers a single load through LoadFile, which reads the fields
 * first and then runs CheckContent for the rules that field limits cannot express. One problem
 * rejects the whole file, so a book that was loaded holds consecutively numbered records. Callers
 * of Find still get a usable record when the load failed, because a miss yields defaults.
 */
#include "game/common/MissionBook.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"

namespace Orvane {

using Enum::GameType;
using Enum::InventoryType;

void MissionBook::Describe(platform::Fields& f) {
    f.Field("assault", assault, {.required = true, .doc = "assault missions 1..n, in order"});
    f.Field("sniper", sniper, {.required = true, .doc = "sniper missions 1..n, in order"});
}

// Searches by the record's own number rather than by position, so it also works on a book that is
// empty or was never checked. On a miss the number is raised to at least 1: asking for 0 or -3
// gives a default record numbered 1, asking for 40 gives one numbered 40.
MissionRecord MissionBook::Find(GameType campaign, int no) const {
    const auto& list = Of(campaign);
    auto it = std::find_if(list.begin(), list.end(), [no](const MissionRecord& m) { return m.No == no; });
    if (it != list.end()) return *it;
    MissionRecord fallback;
    fallback.No = std::max(no, 1);
    return fallback;
}

bool MissionBook::IsCampaignGun(GameType campaign, InventoryType gun) {
    switch (gun) {
        case InventoryType::AWP48:
        case InventoryType::AWP:
        case InventoryType::M107:
            return campaign == GameType::Sniper;
        case InventoryType::Revolver:
        case InventoryType::Pistol:
        case InventoryType::MP5:
        case InventoryType::AK47:
        case InventoryType::M4:
        case InventoryType::Famas:
        case InventoryType::KrissVector:
        case InventoryType::M249:
        case InventoryType::AR:
        case InventoryType::BenelliM4:
        case InventoryType::Remington870:
            return campaign == GameType::Assualt;
        // The launcher, the knife, supplies, Cash and None all land here, as does any kind added
        // later without a case of its own.
        default:
            return false;
    }
}

void MissionBook::CheckContent(const std::string& file, platform::DataErrors& errors) const {
    // Reports every problem of a list instead of stopping at the first, so one run shows all that
    // needs correcting.
    auto checkList = [&](const std::vector<MissionRecord>& list, GameType campaign, const char* key) {
        const std::string campaignName = campaign == GameType::Sniper ? "sniper" : "assault";
        if (list.empty())
            errors.push_back(
                {file, std::string("/") + key, "the " + campaignName + " campaign has no missions"});
        for (size_t i = 0; i < list.size(); ++i) {
            const MissionRecord& m = list[i];
            // The location counts from 0 and the readable name from 1: the third sniper record is
            // reported at /sniper/2 as "sniper mission 3".
            const std::string at = std::string("/") + key + "/" + std::to_string(i);
            const std::string who = campaignName + " mission " + std::to_string(i + 1) +
                                    (m.Title.empty() ? "" : " \"" + m.Title.substr(0, 60) + "\"");
            auto bad = [&](const std::string& field, const std::string& what) {
                errors.push_back({file, at + "/" + field, who + ": " + what});
            };
            if (m.No != static_cast<int>(i) + 1)
                bad("No",
                    "is numbered " + std::to_string(m.No) + "; the records must run 1, 2, 3 ... in order");
            // A title equal to that of a freshly built record counts as missing, so "Mission"
            // cannot be used as a real title.
            if (m.Title.empty() || m.Title == MissionRecord{}.Title) bad("Title", "has no title of its own");
            if (m.Detail.empty()) bad("Detail", "has no briefing text");
            // Stricter than MissionRecord::Describe, whose minimum of 0 lets a zero reward, enemy
            // count or time through.
            if (m.Cash <= 0) bad("Cash", "pays no cash");
            if (m.Xp <= 0) bad("Xp", "pays no experience");
            if (m.Enemy <= 0) bad("Enemy", "has no enemies");
            // Written as a negation so that NaN, which compares false with everything, is rejected
            // along with zero and negative times.
            if (!(m.Time > 0)) bad("Time", "has no reference time");
            if (m.IsUnLocked)
                bad("IsUnLocked", "is unlocked in the file; the profile decides that, leave it out");
            if (!IsCampaignGun(campaign, m.Gun))
                bad("Gun", std::string("features the ") + platform::EnumName(m.Gun) + ", not a gun of the " +
                               campaignName + " campaign" +
                               (campaign == GameType::Sniper
                                    ? " (a sniper rifle: AWP48, AWP, M107)"
                                    : " (a firearm other than the sniper rifles and the RPG)"));
        }
    };
    checkList(assault, GameType::Assualt, "assault");
    checkList(sniper, GameType::Sniper, "sniper");
}

std::optional<MissionBook> MissionBook::LoadFile(const std::string& path, platform::DataErrors& errors) {
    // The caller may pass a list that already holds problems from other files, so success is
    // judged by growth, not emptiness: with 2 entries on arrival, the file passes only if there
    // are still 2 at the end.
    size_t before = errors.size();
    MissionBook book;
    if (!platform::LoadRecord(path, book, errors)) {
        // Guarantees that a failed load leaves at least one message, even if the loader added
        // none.
        if (errors.size() == before)
            errors.push_back(
                {platform::DataPaths::Relative(path), "", "the mission records could not be read"});
        return std::nullopt;
    }
    book.CheckContent(platform::DataPaths::Relative(path), errors);
    if (errors.size() != before) return std::nullopt;
    return book;
}

const MissionBook& MissionBook::Shared() {
    // Content, read once for the run; it never changes while the game runs.
    static const MissionBook book = [] {
        const auto path = platform::DataPaths::Root() / "missions.json";
        platform::DataErrors errors;
        auto loaded = LoadFile(path.string(), errors);
        if (loaded) return *loaded;
        spdlog::error("the mission records could not be loaded; missions run with default records");
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        return MissionBook{};
    }();
    return book;
}

}  // namespace Orvane
