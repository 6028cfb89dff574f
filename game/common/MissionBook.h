#pragma once
// The mission records of both campaigns (data/missions.json): what each mission is called, what its
// briefing says, what it pays, how many enemies it holds, its reference time and its featured gun.
// The menu's mission buttons take their records from here, and so do the result screen's "next"
// button and the command line's --mission; this file is the one place those figures live.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "game/common/MissionRecord.h"
#include "platform/data/DataError.h"

namespace platform {
class Fields;
}

namespace Orvane {

struct MissionBook {
    std::vector<MissionRecord> assault;  // assault missions 1..n, in order
    std::vector<MissionRecord> sniper;   // sniper missions 1..n, in order

    void Describe(platform::Fields& f);

    const std::vector<MissionRecord>& Of(Enum::GameType campaign) const {
        return campaign == Enum::GameType::Sniper ? sniper : assault;
    }
    // The record of mission `no` of a campaign; a default record numbered `no` when the book has
    // none, so a mission started from the command line or a stale profile still runs.
    MissionRecord Find(Enum::GameType campaign, int no) const;

    // Content rules beyond the field list: numbers run 1..n in order, every record has a title and a
    // briefing, pays something, has enemies and a time, and features a gun of its campaign (sniper
    // rifles for the sniper campaign, any other firearm but the launcher for the assault one).
    void CheckContent(const std::string& file, platform::DataErrors& errors) const;
    // Whether `gun` may be the featured gun of a campaign's mission.
    static bool IsCampaignGun(Enum::GameType campaign, Enum::InventoryType gun);

    // Reads and checks one file; nothing (with the problems in `errors`) when it has any.
    static std::optional<MissionBook> LoadFile(const std::string& path, platform::DataErrors& errors);
    // The data checker's rule for data/missions.json (the program registers it for --check-data).
    static void CheckFile(const std::filesystem::path& file, platform::DataErrors& errors) {
        LoadFile(file.string(), errors);
    }
    // data/missions.json, read on first use; an empty book (logged once) when it is missing or bad.
    static const MissionBook& Shared();
};

}  // namespace Orvane
