#pragma once
// The data checker's rule for data/gamedata.json: the file must load through the same field list
// Generic loads it with, since Generic drops a file that does not for the built-in defaults. The
// program calls RegisterGameDataChecks() at start-up, before `orvane --check-data` runs the checker.
#include <filesystem>

#include "game/core/GameData.h"
#include "platform/app/DataChecker.h"
#include "platform/data/JsonFields.h"

namespace Orvane {

inline void CheckGameDataFile(const std::filesystem::path& file, platform::DataErrors& errors) {
    GameData record;
    platform::LoadRecord(file.string(), record, errors);
}

// Kept in this header so that the game library needs nothing of the program layer.
inline void RegisterGameDataChecks() { platform::DataChecker::Register("gamedata.json", CheckGameDataFile); }

}  // namespace Orvane
