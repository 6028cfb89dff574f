/*
 * Keeps campaign progress and describes the game data's fields for loading. Assault progress lives
 * in memory and is copied to the store when it grows, while sniper progress is read from the store
 * on every call. SetUnlockedMission must therefore run after the record is loaded, or the assault
 * count stays at whatever the record held.
 */
#include "game/core/GameData.h"

#include "game/common/SaturatingAdd.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"

namespace Orvane {

namespace {
constexpr const char* kUnlockedMission = "UnlockedMission";
constexpr const char* kSniperMission = "SniperMission";
}  // namespace

void GameData::MainMenuDetails::Describe(platform::Fields& f) {
    f.Field("graphicsSettings", graphicsSettings);
    f.Field("soundsVolume", soundsVolume, {.min = 0, .max = 1});
    f.Field("sensitivityValue", sensitivityValue, {.min = 0, .doc = "look sensitivity"});
    f.Field("musicVolume", musicVolume, {.min = 0, .max = 1});
    f.Field("isSoundsON", isSoundsON);
    f.Field("isMusicON", isMusicON);
    f.Field("SoundOnIcon", SoundOnIcon);
    f.Field("SoundOffIcon", SoundOffIcon);
    f.Field("totalMissions", totalMissions, {.min = 1, .doc = "number of assault missions"});
    f.Field("unlockedMission", unlockedMission, {.min = 1});
    f.Field("selectedMission", selectedMission);
    f.Field("isCollectedStartCash", isCollectedStartCash);
}

void GameData::Describe(platform::Fields& f) {
    f.Field("gameType", gameType);
    f.Field("playerType", playerType);
    f.Field("gameStats", gameStats);
    f.Field("detail", detail);
}

void GameData::UpdateStatistics(Statistics::Type dataType, int addValue) {
    for (auto& stat : gameStats) {
        if (stat.type == dataType) {
            stat.AddValue(addValue);
            return;
        }
    }
}

int GameData::UnlockedMission() const {
    return gameType == Enum::GameType::Assualt ? detail.unlockedMission : SniperMission();
}

void GameData::MissionCompleted(int no, bool isSniper) {
    if (isSniper) {
        SetSniperMission(no);
        return;
    }
    // Only a win on the newest unlocked mission, or one beyond it, can move the count.
    if (no < UnlockedMission()) return;  // an older mission was replayed
    // The assault count stops at the last mission: there is nothing after it to unlock.
    if (no < detail.totalMissions) {
        // Moves one step per win: with 10 missions and 3 unlocked, winning mission 3 unlocks 4,
        // while winning mission 10 leaves the count alone.
        detail.unlockedMission += 1;
        platform::Prefs::SetInt(kUnlockedMission, detail.unlockedMission);
    }
}

int GameData::SniperMission() const { return platform::Prefs::GetInt(kSniperMission, 1); }

void GameData::SetSniperMission(int value) {
    // With 3 stored, winning mission 3 stores 4 and replaying mission 2 changes nothing. The
    // saturating add keeps the largest int from wrapping to a negative count.
    if (value >= SniperMission()) platform::Prefs::SetInt(kSniperMission, SaturatingAdd(value, 1));
}

void GameData::SetUnlockedMission() { detail.unlockedMission = platform::Prefs::GetInt(kUnlockedMission, 1); }

}  // namespace Orvane
