#pragma once
// The shared game-data record: campaign being played, chosen character, statistics records, menu
// settings and mission progress. One instance lives for the whole run inside `Generic` (loaded from
// the data asset data/gamedata.json); the menus, the gameplay controller, the sound controller and
// the result screens read and change it. Only the persisted keys it writes outlive the program.
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "game/common/MissionRecord.h"
#include "game/common/PlayerType.h"
#include "game/core/StatsData.h"
#include "game/inventory/Vehicle.h"

namespace platform {
class Fields;
}

namespace Orvane {

class GameData {
public:
    // Menu settings and mission progress, in memory for the run.
    struct MainMenuDetails {
        Enum::GraphicsSettings graphicsSettings = Enum::GraphicsSettings::Medium;
        float soundsVolume = 1;      // 0..1
        float sensitivityValue = 1;  // look sensitivity shown on the settings slider
        float musicVolume = 1;       // 0..1
        bool isSoundsON = true;
        bool isMusicON = true;
        std::string SoundOnIcon;  // sprite names for the sound button
        std::string SoundOffIcon;
        int totalMissions = 1;    // number of assault missions, >= 1
        int unlockedMission = 1;  // highest playable assault mission; reloaded from the store
        // The mission picked on the selection screen. Until one is picked it reads as the default
        // record (mission 1), so a gameplay scene opened directly still has a mission to run.
        MissionRecord selectedMission;
        bool isCollectedStartCash = false;  // the menu's start reward was shown in this run

        void Describe(platform::Fields& f);
    };

    // Adds `addValue` to the first statistics record of that type; nothing when there is none.
    void UpdateStatistics(Statistics::Type dataType, int addValue);
    // The unlocked count of the campaign being played.
    int UnlockedMission() const;
    // Records that mission `no` of a campaign was won, unlocking the next one.
    void MissionCompleted(int no, bool isSniper);
    // Highest playable sniper mission, read from the store each time (default 1). Setting `value`
    // stores value + 1 when it is at least the stored count; the count has no upper bound.
    int SniperMission() const;
    void SetSniperMission(int value);
    // Reloads the assault count from the store into `detail.unlockedMission`.
    void SetUnlockedMission();
    int TotalMissions() const { return detail.totalMissions; }
    const MissionRecord& SelectedMission() const { return detail.selectedMission; }
    void SetSelectedMission(const MissionRecord& mission) { detail.selectedMission = mission; }

    Enum::GraphicsSettings GetGraphicsSettingsLevel() const { return detail.graphicsSettings; }
    void SetGraphicsSettingsLevel(Enum::GraphicsSettings g) { detail.graphicsSettings = g; }
    float SensitivityValue() const { return detail.sensitivityValue; }
    void SetSensitivityValue(float v) { detail.sensitivityValue = v; }
    bool IsSoundOn() const { return detail.isSoundsON; }
    void SetIsSoundOn(bool on) { detail.isSoundsON = on; }
    bool IsMusicOn() const { return detail.isMusicON; }
    void SetIsMusicOn(bool on) { detail.isMusicON = on; }
    float SoundVolume() const { return detail.soundsVolume; }
    void SetSoundVolume(float v) { detail.soundsVolume = v; }
    float MusicVolume() const { return detail.musicVolume; }
    void SetMusicVolume(float v) { detail.musicVolume = v; }
    // The icon the sound button shows: the "off" icon while sound is on (it offers to turn it off).
    const std::string& getSoundIcon(bool isOn) const {
        return isOn ? detail.SoundOffIcon : detail.SoundOnIcon;
    }

    void Describe(platform::Fields& f);

    Enum::GameType gameType = Enum::GameType::Assualt;
    PlayerType playerType = PlayerType::Simple;
    std::vector<Statistics::StatsData> gameStats;  // one record per statistics type
    MainMenuDetails detail;
    // Copies of the vehicle records, refilled each time the vehicle screen is built in this run;
    // the gameplay inventory lists the unlocked ones.
    std::vector<Inventory::Vehicle::Detail> vehicleList;
};

}  // namespace Orvane
