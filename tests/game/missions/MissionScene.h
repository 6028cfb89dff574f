/*
 * Turns a MissionOptions plan into a running mission. The MissionScene constructor first opens the
 * gameplay start with the stored values and fills the kept state, then creates the objects and
 * links them to the controller and the handler, and last runs two frames, so a test begins with
 * wave 0 under way. From there a test drives the mission with Kill and Run and reads the outcome
 * through the pointers the scene holds, which refer to objects living in its own world. The number
 * of enemies planned for a wave also decides how many spawn points and waypoints it gets.
 */
#pragma once
// A gameplay scene in miniature around one mission handler: the kept game state and catalogue, the
// controller, HUD, pop-up box, tutorial, marker, rescue vehicle and the waves' points, built in one
// load batch as the scene loader does. Simple waves create their enemies from data/templates/Enemy.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/inventory/InventoryDetail.h"
#include "game/meta/AchievementsManager.h"
#include "game/missions/GameTutorial.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionRescueVehicle.h"
#include "game/missions/WaveObjects.h"
#include "game/services/AdsManager.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "tests/support/GameplayStart.h"

namespace missions_test {

using Orvane::GameController;
using Orvane::GamePlayUI;
using Orvane::GameTutorial;
using Orvane::Missions::MissionHandler;
using WaveType = MissionHandler::WaveType;
using Step = GameTutorial::StepType;

struct WaveSpec {
    WaveType type;
    int enemies = 0;
};

struct MissionOptions {
    std::vector<WaveSpec> waves;
    // Also sets the length of the controller's mission list, where the handler takes the last
    // place, so it must be at least 1. With 2 the list holds one empty entry and then the handler.
    int missionNo = 2;  // assault mission 1 runs the tutorial on a fresh profile
    bool startIndicator = false;
    bool onLastWaveRescue = false;
    std::map<std::string, int> stored;
    std::vector<Step> tutorialSteps = {Step::Fire};
    // Has no effect on Simple waves, which have no placed enemies.
    std::vector<int> missingPlacedEnemies;  // wave indices whose placed enemies are left out
};

// Waves stand 10 m apart along x, wave 0 at x 10 and wave 1 at x 20, so a position tells which
// wave it belongs to.
inline glm::vec3 PointOf(int wave) { return {10.0f * static_cast<float>(wave + 1), 0, 5}; }

struct MissionScene {
    platform::World world;
    Generic* generic = nullptr;
    GameController* gc = nullptr;
    MissionHandler* handler = nullptr;
    GamePlayUI* hud = nullptr;
    Orvane::GameBox* box = nullptr;
    GameTutorial* tutorial = nullptr;
    Orvane::Missions::MissionRescueVehicle* vehicle = nullptr;
    Orvane::Achievements::AchievementsManager* achievements = nullptr;
    platform::GameObject* marker = nullptr;
    std::vector<std::vector<platform::GameObject*>> placed;  // placed enemies per wave

    explicit MissionScene(const MissionOptions& o) {
        RegisterGameTypes(platform::TypeRegistry::Get());
        generic = &testsupport::OpenGameplayStart(world, o.stored);
        generic->gameData.detail.totalMissions = 20;
        generic->gameData.detail.selectedMission.No = o.missionNo;
        generic->ivDetail = std::make_shared<Orvane::Inventory::InventoryDetail>();
        // std::pair deduces its second type as a plain const char*, so the three entries share one
        // type although the strings differ in length. A braced list in a range-for needs that.
        for (auto [type, icon] : {std::pair{Orvane::Enum::InventoryType::Bomb, "icons/bomb"},
                                  std::pair{Orvane::Enum::InventoryType::DefuseKit, "icons/defusekit"},
                                  std::pair{Orvane::Enum::InventoryType::RPG, "icons/rpg"}}) {
            Orvane::Inventory::Details d;
            d.type = type;
            d.ivSprite = icon;
            generic->ivDetail->ivList.push_back(d);
        }
        achievements = &generic->gameObject().AddComponent<Orvane::Achievements::AchievementsManager>();

        // The controller is made first but gets its player, camera, box and mission further down;
        // the batch stays open until all these links are set.
        world.BeginLoadBatch();
        platform::GameObject& ctl = world.Create("controller");
        gc = &ctl.AddComponent<GameController>();
        gc->mainPlayer = &world.Create("player");
        platform::GameObject& rig = world.Create("rig");
        world.Create("camera", &rig.transform());
        gc->mainCamera = &rig;
        box = &world.Create("box").AddComponent<Orvane::GameBox>();
        gc->gameBox = box;
        hud = &world.Create("hud").AddComponent<GamePlayUI>();
        tutorial = &world.Create("tutorial").AddComponent<GameTutorial>();
        for (Step s : o.tutorialSteps) tutorial->steps.push_back({"step", s});

        platform::GameObject& missionObj = world.Create("mission");
        // Switched off before the handler is added, so the mission waits for the controller to
        // start it in the first frame below.
        missionObj.SetActive(false);
        handler = &missionObj.AddComponent<MissionHandler>();
        // The handler's place must agree with selectedMission.No set above: mission 2 sits at
        // index 1. Calling back() on an empty list would be undefined, hence the minimum of 1.
        gc->missions.resize(static_cast<size_t>(o.missionNo));
        gc->missions.back() = handler;
        handler->startIndicator = o.startIndicator;
        handler->OnLastWaveRescue = o.onLastWaveRescue;
        marker = &world.Create("marker");
        marker->SetActive(false);
        handler->indicator = marker;
        platform::GameObject& start = world.Create("start");
        start.transform().SetPosition({1, 0, 1});
        handler->playerStartTransform = start.transformRef();
        platform::GameObject& car = world.Create("vehicle");
        car.SetActive(false);
        vehicle = &car.AddComponent<Orvane::Missions::MissionRescueVehicle>();
        handler->rescueVehicle = vehicle;
        platform::GameObject& carStart = world.Create("vehicleStart");
        carStart.transform().SetPosition({-50, 0, 0});
        handler->vehicleStartPoint = carStart.transformRef();
        handler->vehicleCompletePoint = world.Create("vehicleEnd").transformRef();

        for (size_t w = 0; w < o.waves.size(); ++w) {
            const WaveSpec& plan = o.waves[w];
            // Built as a local and copied into the handler at the end of the loop, so it must be
            // complete by then; later changes to this object would not reach the mission.
            MissionHandler::Wave wave;
            wave.name = "wave" + std::to_string(w);
            wave.currentType = plan.type;
            platform::GameObject& point = world.Create(wave.name + "/point");
            point.transform().SetPosition(PointOf(static_cast<int>(w)));
            wave.indicatorPoint = point.transformRef();
            platform::GameObject& wp = world.Create(wave.name + "/waypoints");
            wave.wayPointParent = wp.transformRef();
            // Added for Simple waves too, where it stays empty, so that placed[w] lines up with
            // wave w and back() below means the current wave.
            placed.emplace_back();
            bool missing = std::count(o.missingPlacedEnemies.begin(), o.missingPlacedEnemies.end(),
                                      static_cast<int>(w)) > 0;
            for (int i = 0; i < plan.enemies; ++i) {
                // One waypoint for each enemy, as a child of the wave's waypoint parent, so no
                // enemy is left without one of its own.
                world.Create("wp" + std::to_string(i), &wp.transform());
                MissionHandler::WaveEnemy e;
                platform::GameObject& spawn = world.Create(wave.name + "/spawn" + std::to_string(i));
                // Enemies of a wave line up along z, 1 m apart, from the wave's point: enemy 2 of
                // wave 1 spawns at (20, 0, 7).
                spawn.transform().SetPosition(PointOf(static_cast<int>(w)) +
                                              glm::vec3(0, 0, static_cast<float>(i)));
                e.spawnPoint = spawn.transformRef();
                // A Simple wave names a template to create its enemies from. The other types point
                // at an enemy already in the scene, which is kept inactive until its wave wants
                // it.
                if (plan.type == WaveType::Simple) {
                    e.enemyPrefab = "Enemy";
                } else if (!missing) {
                    platform::GameObject& enemy = world.Create(wave.name + "/placed" + std::to_string(i));
                    enemy.SetActive(false);
                    enemy.AddComponent<TDKAI_Brain>();
                    e.enemyObject = &enemy;
                    placed.back().push_back(&enemy);
                }
                // An entry is added even when its placed enemy is left out, so the wave still
                // counts the planned number of enemies, with a spawn point but no object.
                wave.waveEnemies.push_back(e);
            }
            handler->waves.push_back(wave);
        }
        world.EndLoadBatch();
        world.Frame(0.02f);  // the controller starts the mission: wave 0 begins
        world.Frame(0.02f);  // its enemies start and register
    }

    // Living, active enemies in the order they were made.
    std::vector<TDKAI_Brain*> Enemies() {
        std::vector<TDKAI_Brain*> out;
        for (TDKAI_Brain* b : world.FindObjectsOfType<TDKAI_Brain>())
            if (!b->IsDead()) out.push_back(b);
        return out;
    }
    // Kills `n` living enemies the way damage does (the "Death" message), then lets a frame pass so
    // enemies of a new wave start and register.
    void Kill(int n) {
        // The list is taken afresh for each kill, so an enemy that already reports itself dead is
        // not hit again. All n deaths fall between two frames. If the list runs out, ASSERT
        // returns from Kill alone: the calling test goes on, without the frame below.
        for (int i = 0; i < n; ++i) {
            auto alive = Enemies();
            ASSERT_FALSE(alive.empty()) << "no enemy left to kill";
            alive.front()->gameObject().SendMessage("Death");
        }
        world.Frame(0.02f);
    }
    void Run(double seconds, float step = 0.05f) { testsupport::RunGameTime(world, seconds, step); }
};

}  // namespace missions_test
