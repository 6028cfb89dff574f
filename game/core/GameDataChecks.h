#pragma once
// The data checker's rule for data/gamedata.json: the file must load through the same field list
// Generic loads it with, since Generic drops a file that does not for the built-in defaults. The
// program registers CheckGameDataFile with its data checker for "gamedata.json" at start-up, before
// `orvane --check-data` runs the checker; the checker lives in the program layer, which the game
// never uses.
#include <filesystem>

#include "game/core/GameData.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFields.h"

namespace Orvane {

inline void CheckGameDataFile(const std::filesystem::path& file, platform::DataErrors& errors) {
    GameData record;
    platform::LoadRecord(file.string(), record, errors);
}

}  // namespace Orvane
