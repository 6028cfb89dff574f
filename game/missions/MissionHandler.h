#pragma once
// Runs one mission's wave sequence: places the player at the mission's start, starts each wave in turn
// (spawning or waking its enemies, or announcing an objective), counts kills, moves the target-point
// marker, calls the rescue vehicle, and completes the mission 10 s after the last wave. The gameplay
// controller holds one handler per running mission number and starts the chosen one; enemies report
// their deaths here, the marker reports arrival, and the HUD countdown reports to a bomb-plant wave.
#include <string>
#include <vector>

#include "game/core/Enum.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumTable.h"

class TDKAI_Brain;

namespace Orvane::Missions {

class MissionRescueVehicle;

class MissionHandler : public platform::Component {
public:
    enum class WaveType {
        Simple = 0,
        BombPlant = 1,
        BombDefuse = 2,
        Hostage = 3,
        Escape = 4,
        Sniper = 5,
        RPG = 6,
        DestroyHeli = 7
    };

    struct WaveEnemy {
        std::string name;  // label only
        platform::Ref<platform::Transform> spawnPoint;
        std::string enemyPrefab;                          // Simple waves: the enemy template to create
        platform::Ref<platform::GameObject> enemyObject;  // Sniper, RPG, DestroyHeli: placed, inactive
        void Describe(platform::Fields& f);
    };

    struct Wave {
        std::string name;  // label only
        WaveType currentType = WaveType::Simple;
        platform::Ref<platform::Transform> indicatorPoint;  // where the marker goes for this wave
        platform::Ref<platform::Transform> wayPointParent;  // child i is enemy i's first waypoint
        std::vector<WaveEnemy> waveEnemies;
        void Describe(platform::Fields& f);
    };

    MissionHandler();

    // Puts the player and the camera rig at the mission's start; the camera itself (the rig's first
    // child) keeps the world pose it gets there while the rig's own rotation is reset.
    void SetPlayer(platform::GameObject& player, platform::GameObject& camera);
    // Starts the sequence: wave 0 at once.
    void StartGame();
    // Every enemy brain registers itself when it starts, so one kill can alert them all.
    void AddEnemy(TDKAI_Brain* enemy);
    // One enemy died (called once per death).
    void EnemyKilled();
    int KillCount() const { return killedEnemies; }
    // The summed enemy count of every wave.
    int getMissionEnemies() const;
    // The player reached the target-point marker.
    void ReachedOnPoint();
    // The HUD countdown's state, while a bomb-plant wave waits on it.
    void GamePlayUI_TimerEvent(GamePlayUI::TimerState type);
    // Completes the mission (called 10 s after the last wave).
    void AutoCompleteMission();

    // Read by tests and the debug overlay.
    int currentWaveIndex() const { return currentWave; }
    int nextWaveKills() const { return nextWaveCount; }
    bool isWaitingForMarker() const { return waitingForMarker; }
    const GameBox::Parameters& lastParameters() const { return parameters; }
    const std::vector<platform::Ref<TDKAI_Brain>>& enemies() const { return AIList; }

    void Describe(platform::Fields& f) override;

    platform::Ref<platform::GameObject> indicator;  // the target-point marker
    platform::Ref<platform::Transform> playerStartTransform;
    bool startIndicator = false;  // show the marker already during wave 0
    platform::Ref<MissionRescueVehicle> rescueVehicle;
    platform::Ref<platform::Transform> vehicleStartPoint;
    platform::Ref<platform::Transform> vehicleCompletePoint;
    bool OnLastWaveRescue = false;  // send the vehicle when the last wave starts, not when it ends
    std::vector<Wave> waves;

private:
    void ShowNext();
    void MoveToNextPoint();
    void ShowWaveIndicator(const platform::Ref<platform::Transform>& target);
    // Spawns the current wave's enemies; returns how many could be spawned.
    int ShowWaveEnemy();
    void ActivateWaveEnemies(const Wave& wave);
    void ShowBox(const char* topBar, const char* title, const char* detail, Enum::InventoryType iconType);
    void RescueVehicle();
    void AlertFirends();
    bool TutorialDone() const;
    bool AllWavesStarted() const;

    int killedEnemies = 0;  // kills so far in this mission
    int totalEnemies = 0;   // sum of the enemy counts of every wave
    int currentWave = 0;    // index of the next wave to start
    int nextWaveCount = 0;  // kills needed before the next wave may start
    int maxWaves = 1;
    // The tutorial sent the player to the marker for the next wave; arriving there starts it even
    // when the tutorial's last step was completed on the way.
    bool waitingForMarker = false;
    bool startingCountdown = false;  // inside the bomb wave's StartTimer
    platform::Ref<GamePlayUI> UI;
    GameBox::Parameters parameters;  // the last pop-up shown
    std::vector<platform::Ref<TDKAI_Brain>> AIList;
};

}  // namespace Orvane::Missions

ORVANE_ENUM_NAMES(Orvane::Missions::MissionHandler::WaveType, "MissionHandler.WaveType",
                  {{"Simple", 0},
                   {"BombPlant", 1},
                   {"BombDefuse", 2},
                   {"Hostage", 3},
                   {"Escape", 4},
                   {"Sniper", 5},
                   {"RPG", 6},
                   {"DestroyHeli", 7}});
