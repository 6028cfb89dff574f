/*
 * Steps a mission through its list of waves, with currentWave, killedEnemies and nextWaveCount as
 * the shared state. StartGame resets that state and must run first, because it also counts the
 * waves and picks up the HUD. ShowNext then starts the wave at currentWave and moves the index on.
 * Control comes back to it when the kills reach the threshold, when the player arrives at the
 * marker, or when a bomb-plant countdown is stopped or replaced. Once the list is used up,
 * ShowNext schedules the completion instead of starting a wave.
 */
#include "game/missions/MissionHandler.h"

#include <spdlog/spdlog.h>

#include "game/ai/TDKAI_Brain.h"
#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/inventory/InventoryDetail.h"
#include "game/meta/AchievementsManager.h"
#include "game/missions/MissionRescueVehicle.h"
#include "game/services/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"

namespace Orvane::Missions {

namespace {
constexpr float kAutoCompleteDelay = 10.0f;  // seconds after the last wave
constexpr float kBombPlantTime = 60.0f;  // seconds; the box text says 45, the countdown has always been 60
}  // namespace

void MissionHandler::WaveEnemy::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("spawnPoint", spawnPoint);
    f.Field("enemyPrefab", enemyPrefab, {.doc = "enemy template name (Simple waves)"});
    f.Field("enemyObject", enemyObject, {.doc = "placed enemy (Sniper, RPG and DestroyHeli waves)"});
}

void MissionHandler::Wave::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("currentType", currentType);
    f.Field("indicatorPoint", indicatorPoint);
    f.Field("wayPointParent", wayPointParent);
    f.Field("waveEnemies", waveEnemies);
}

namespace {
// Held through platform::CurrentState rather than in a static, so the two accessors below reach
// the events of whichever state is current when they are called.
struct HandlerEvents {
    platform::Event<int> waveStarting;
    platform::Event<const GameBox::Parameters&> boxRequested;
};
}  // namespace

platform::Event<int>& MissionHandler::WaveStarting() {
    return platform::CurrentState<HandlerEvents>().waveStarting;
}
platform::Event<const GameBox::Parameters&>& MissionHandler::BoxRequested() {
    return platform::CurrentState<HandlerEvents>().boxRequested;
}

// The registered name has to match the string given to Invoke in ShowNext and to CancelInvoke in
// AutoCompleteMission; the compiler cannot catch a rename that misses one of them.
MissionHandler::MissionHandler() { Handles("AutoCompleteMission", &MissionHandler::AutoCompleteMission); }

void MissionHandler::Describe(platform::Fields& f) {
    f.Field("indicator", indicator);
    f.Field("playerStartTransform", playerStartTransform);
    f.Field("startIndicator", startIndicator);
    f.Field("rescueVehicle", rescueVehicle);
    f.Field("vehicleStartPoint", vehicleStartPoint);
    f.Field("vehicleCompletePoint", vehicleCompletePoint);
    f.Field("OnLastWaveRescue", OnLastWaveRescue);
    f.Field("waves", waves);
}

void MissionHandler::SetPlayer(platform::GameObject& player, platform::GameObject& camera) {
    if (!playerStartTransform) {
        spdlog::warn("MissionHandler '{}': no player start point", gameObject().name);
        return;
    }
    // The position is read in world space but the rotation is local, so a turn applied to a parent
    // of the start point does not reach the player or the rig.
    const glm::vec3 position = playerStartTransform->position();
    const glm::quat rotation = playerStartTransform->localRotation();
    player.transform().SetPosition(position);
    player.transform().SetLocalRotation(rotation);
    platform::Transform& rig = camera.transform();
    rig.SetPosition(position);
    rig.SetLocalRotation(rotation);
    // The rig aims by its own rotation from zero; the camera under it must not jump when that resets.
    platform::Transform* cam = rig.GetChild(0);
    glm::vec3 camPosition{0};
    glm::quat camRotation{1, 0, 0, 0};
    if (cam) {
        camPosition = cam->position();
        camRotation = cam->rotation();
    }
    // The child's pose has to be read before this reset and written back after it, since turning
    // the rig turns its child too. With a start yaw of 90 degrees and an unrotated child, the rig
    // ends at 0 and the child carries the 90.
    rig.SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (cam) cam->SetPositionAndRotation(camPosition, camRotation);
}

void MissionHandler::StartGame() {
    killedEnemies = 0;
    currentWave = 0;
    nextWaveCount = 0;
    waitingForMarker = false;
    totalEnemies = getMissionEnemies();
    // Needed before ShowNext: with maxWaves still at its default of 1, a three-wave mission would
    // count as fully started after its first wave.
    maxWaves = static_cast<int>(waves.size());
    // Outside a running session UI stays null. The mission still advances then, because the HUD
    // calls below are each guarded by a test of UI.
    UI = GameSession::Current().running ? GamePlayUI::Current() : nullptr;
    if (UI) UI->ShowEnemyKill(0, totalEnemies);
    ShowNext();
}

// Counts list entries of every wave type, whether or not the enemy can be created. ShowWaveEnemy
// later takes off one for each entry it fails to spawn.
int MissionHandler::getMissionEnemies() const {
    int n = 0;
    for (const Wave& w : waves) n += static_cast<int>(w.waveEnemies.size());
    return n;
}

void MissionHandler::AddEnemy(TDKAI_Brain* enemy) {
    if (enemy) AIList.emplace_back(enemy);
}

bool MissionHandler::AllWavesStarted() const {
    // maxWaves is 1 until StartGame counts the waves, and a kill or an arrival may come first: the
    // list itself bounds the index too.
    return currentWave >= maxWaves || currentWave >= static_cast<int>(waves.size());
}

bool MissionHandler::TutorialDone() const { return GameSession::Current().IsTutorialCompleted(); }

void MissionHandler::ShowNext() {
    waitingForMarker = false;
    // Raised before the end test, so subscribers also hear the closing call: a three-wave mission
    // raises 0, 1 and 2 for its waves and then 3, which is not a valid wave index.
    WaveStarting().Raise(currentWave);

    if (AllWavesStarted()) {
        if (!waves.empty()) {
            WaveType last = waves.back().currentType;
            if (last == WaveType::Simple || last == WaveType::Sniper || last == WaveType::RPG) {
                if (UI) UI->ShowMessage("Well Done ", " Freind  reached for your help in SUV", false);
                RescueVehicle();
            }
        }
        if (indicator) indicator->SetActive(false);
        spdlog::info("last wave cleared ({} kills): the mission completes itself in {:.0f} s", killedEnemies,
                     kAutoCompleteDelay);
        Invoke("AutoCompleteMission", kAutoCompleteDelay);
        return;
    }

    const int index = currentWave;
    const Wave& wave = waves[static_cast<size_t>(index)];
    const int count = static_cast<int>(wave.waveEnemies.size());
    // Only the Simple case changes this, so the check for an empty kill wave after the switch
    // cannot fire for waves whose enemies are placed in the scene.
    int spawned = count;
    spdlog::info("wave {} of {} starts: {} ({} enemies, {} killed so far)", index + 1, maxWaves,
                 platform::EnumName(wave.currentType), count, killedEnemies);
    switch (wave.currentType) {
        case WaveType::Simple:
            spawned = ShowWaveEnemy();
            // The threshold is a running total, compared with all kills of the mission. Waves of 3
            // and 4 enemies give 3 and then 7; if one of the 4 cannot be spawned, the second
            // threshold is 6.
            nextWaveCount += spawned;
            if (currentWave > 0 && UI) UI->ShowMessage("next", "move to target point", true);
            break;
        case WaveType::BombPlant:
            ShowBox("Bomb Plant", "Bomb", "Plant bomb on target point wiht in 45 seconds ",
                    Enum::InventoryType::Bomb);
            if (UI) {
                GamePlayUI::TimerEvent().Add(this, &MissionHandler::GamePlayUI_TimerEvent);
                // Set only around StartTimer, to tell events raised inside that call from later
                // ones. It must be cleared right afterwards, or a later Next meant for this wave
                // would be ignored.
                startingCountdown = true;
                UI->StartTimer(kBombPlantTime);
                startingCountdown = false;
            } else {
                spdlog::warn("MissionHandler '{}': no HUD, so the bomb-plant countdown cannot run",
                             gameObject().name);
            }
            break;
        case WaveType::BombDefuse:
            // The planted enemy bomb counts down by itself.
            ShowBox("Defuse Enemy Bomb", "Defuse Kit", "defuse enemy bomb befor it blast ",
                    Enum::InventoryType::DefuseKit);
            break;
        // HostageRescue has its own rescueTime and its own timer handler, so this case only
        // announces the objective; it subscribes to nothing and leaves the kill threshold alone.
        case WaveType::Hostage:
            if (UI) UI->ShowMessage("Hostage", " Rescue civilian before time out..", true);
            break;
        // Nothing to announce or count here, but the marker and vehicle steps after the switch
        // still run.
        case WaveType::Escape:
            break;
        case WaveType::Sniper:
            if (UI) UI->ShowMessage("Sniper", "Kill sniper Enemy Befor you reach at target point", true);
            // Counts every listed enemy, while ActivateWaveEnemies skips entries without an
            // object. CheckMissionPoints reports a wave that places fewer enemies than it lists.
            nextWaveCount += count;
            ActivateWaveEnemies(wave);
            break;
        case WaveType::RPG:
            if (UI)
                UI->ShowMessage("Rocket", "Kill Rocket launcher Enemy Befor you reach at target point", true);
            nextWaveCount += count;
            ActivateWaveEnemies(wave);
            break;
        case WaveType::DestroyHeli:
            ShowBox("PICK ROCKET LAUNCHER", "PICK ROCKET LAUNCHER",
                    "Pick Rocket Launcher and destroy enemy Helicopter", Enum::InventoryType::RPG);
            nextWaveCount += count;
            ActivateWaveEnemies(wave);
            break;
    }
    ShowWaveIndicator(wave.indicatorPoint);
    RescueVehicle();
    // Must follow the two calls above, which read currentWave as the wave being started. From here
    // on it names the next wave, so AllWavesStarted is already true while the last wave is being
    // fought.
    currentWave += 1;
    // A kill wave none of whose enemies could be spawned has nobody to kill: go on as its last kill would.
    if (spawned == 0 && count > 0 && killedEnemies >= nextWaveCount) {
        // This can chain through several waves that spawn nobody. It ends because currentWave has
        // already moved on, so the calls finally reach the AllWavesStarted branch, which returns.
        if (TutorialDone())
            ShowNext();
        else
            MoveToNextPoint();
    }
}

void MissionHandler::ShowBox(const char* topBar, const char* title, const char* detail,
                             Enum::InventoryType iconType) {
    // Starts from a blank box so that the icon of the previous one cannot remain when no detail is
    // found for this item. The member is filled even without a subscriber, so lastParameters()
    // still reports the request.
    parameters = GameBox::Parameters{};
    parameters.TopBar = topBar;
    parameters.Title = title;
    parameters.Detail = detail;
    if (Generic* generic = Generic::Instance(); generic && generic->ivDetail)
        if (Inventory::Details* d = generic->ivDetail->getCurrentDetail(iconType))
            parameters.Icon = d->ivSprite;
    if (GameSession::Current().running && BoxRequested().HasSubscribers())
        BoxRequested().Raise(parameters);
    else
        spdlog::warn("MissionHandler '{}': no pop-up box for \"{}\"", gameObject().name, title);
}

void MissionHandler::ActivateWaveEnemies(const Wave& wave) {
    for (const WaveEnemy& e : wave.waveEnemies)
        if (e.enemyObject) e.enemyObject->SetActive(true);
}

int MissionHandler::ShowWaveEnemy() {
    // Valid only while currentWave is the wave being started, so ShowNext has to call this before
    // its increment and after its end test.
    const Wave& wave = waves[static_cast<size_t>(currentWave)];
    platform::World& w = world();
    int spawned = 0;
    for (size_t i = 0; i < wave.waveEnemies.size(); ++i) {
        const WaveEnemy& e = wave.waveEnemies[i];
        platform::DataErrors errors;
        // Our own load batch holds the enemy's components asleep until it stands on its spawn point
        // with its patrol set, so whatever it builds when it wakes (capsule, agent) starts there.
        w.BeginLoadBatch();
        platform::GameObject* enemy = e.enemyPrefab.empty() ? nullptr
                                                            : platform::SceneLoader::InstantiateTemplate(
                                                                  w, e.enemyPrefab, nullptr, errors);
        if (!enemy) {
            // The continue below skips the EndLoadBatch at the end of the loop body, so this path
            // has to close its batch itself.
            w.EndLoadBatch();
            spdlog::error(
                "MissionHandler '{}': wave {} enemy {} has no usable template \"{}\"; it is "
                "left out of the wave",
                gameObject().name, currentWave, i, e.enemyPrefab);
            // Nobody could ever kill it: neither the wave nor the counter's total waits for it.
            totalEnemies -= 1;
            if (UI) UI->ShowEnemyKill(killedEnemies, totalEnemies);
            continue;
        }
        // Only the spawn point's position is used; the enemy's rotation is reset. Without a spawn
        // point it keeps the pose it was created with.
        if (e.spawnPoint)
            enemy->transform().SetPositionAndRotation(e.spawnPoint->position(), glm::quat(1, 0, 0, 0));
        if (TDKAI_Brain* brain = enemy->GetComponent<TDKAI_Brain>()) {
            platform::Transform* child =
                wave.wayPointParent ? wave.wayPointParent->GetChild(static_cast<int>(i)) : nullptr;
            if (!child)
                spdlog::warn("MissionHandler '{}': wave {} has no waypoint {}; that enemy roams",
                             gameObject().name, currentWave, i);
            // Assigned even when there is no child, so that a waypoint already set in the template
            // does not survive.
            brain->waypoint =
                child ? child->gameObject().transformRef() : platform::Ref<platform::Transform>();
            brain->waypointParent = wave.wayPointParent;
            brain->SetWaypointIndex(static_cast<int>(i));
        }
        enemy->SetActive(true);
        w.EndLoadBatch();
        ++spawned;
    }
    return spawned;
}

void MissionHandler::ShowWaveIndicator(const platform::Ref<platform::Transform>& target) {
    if (!indicator) return;
    // Without a target the marker stays where it last was, but its visibility is still decided
    // below.
    if (target) {
        indicator->transform().SetPosition(target->position());
        indicator->transform().SetLocalRotation(target->localRotation());
    }
    // Wave 0 hides the marker unless startIndicator is set; later waves show it.
    indicator->SetActive(currentWave > 0 || startIndicator);
}

void MissionHandler::RescueVehicle() {
    // With three waves and OnLastWaveRescue set, the first test holds while wave index 2 starts (2
    // + 1 == 3). The second holds on ShowNext's closing call, when currentWave is 3.
    if ((currentWave + 1 == maxWaves && OnLastWaveRescue) || currentWave >= maxWaves) {
        if (rescueVehicle)
            rescueVehicle->RescueMission(vehicleStartPoint, vehicleCompletePoint);
        else
            spdlog::debug("MissionHandler '{}': no rescue vehicle to call", gameObject().name);
    }
}

void MissionHandler::EnemyKilled() {
    killedEnemies += 1;
    // Once the tutorial is done, the clearing kill starts the next wave directly. Before that it
    // only moves the marker, and ReachedOnPoint starts the wave on arrival.
    if (killedEnemies >= nextWaveCount) {
        if (TutorialDone())
            ShowNext();
        else
            MoveToNextPoint();
    }
    // Comes after the wave step because ShowNext may spawn a wave and lower totalEnemies for
    // enemies it had to leave out.
    if (UI) UI->ShowEnemyKill(killedEnemies, totalEnemies);
    if (auto* achievements = Achievements::AchievementsManager::Instance())
        achievements->UpdateAchievements(Achievements::Type::EnemyKill, 1);
    AlertFirends();
}

// Brains that are gone leave empty references, which are dropped first. Alert must not lead to
// AddEnemy: growing AIList during the loop could invalidate the iteration.
void MissionHandler::AlertFirends() {
    std::erase_if(AIList, [](const platform::Ref<TDKAI_Brain>& b) { return !b; });
    for (const auto& brain : AIList)
        if (brain && !brain->IsDestroying() && !brain->isCalled()) brain->Alert();
}

void MissionHandler::MoveToNextPoint() {
    // Raised before the end test, so the Fire step is reported even when the kill cleared the last
    // wave.
    GameSession::Current().tutorialStepDone.Raise(TutorialStep::Fire);
    if (AllWavesStarted()) {
        // Every wave has started: there is no further marker point, so finish as after any last wave.
        ShowNext();
        return;
    }
    if (UI) UI->ShowMessage("next", "move to target point", true);
    // currentWave already names the wave to come: after wave 0 is cleared it is 1, so the marker
    // moves to wave 1's point before that wave starts.
    ShowWaveIndicator(waves[static_cast<size_t>(currentWave)].indicatorPoint);
    waitingForMarker = true;
}

void MissionHandler::ReachedOnPoint() {
    // During the tutorial an arrival counts even without the flag. Afterwards it counts only while
    // the flag is set, and ShowNext clears it, so walking over the marker again does not start
    // another wave.
    if (TutorialDone() && !waitingForMarker) return;
    GameSession::Current().tutorialStepDone.Raise(TutorialStep::Next);
    ShowNext();
}

void MissionHandler::GamePlayUI_TimerEvent(GamePlayUI::TimerState type) {
    switch (type) {
        case GamePlayUI::TimerState::Next:
            // Our own countdown replacing another one reports Next to every subscriber, us included:
            // that Next is for the countdown being replaced, not for this wave.
            if (startingCountdown) break;
            [[fallthrough]];
        case GamePlayUI::TimerState::Stop:
            // Unsubscribe before ShowNext, not after: if the next wave is also a bomb plant,
            // ShowNext adds this same handler again, and a later Remove would take away the new
            // subscription.
            GamePlayUI::TimerEvent().Remove(this, &MissionHandler::GamePlayUI_TimerEvent);
            ShowNext();
            break;
        case GamePlayUI::TimerState::Completed:
            // Running out of time fails the mission, so the wave sequence is not advanced here,
            // unlike for Stop.
            GamePlayUI::TimerEvent().Remove(this, &MissionHandler::GamePlayUI_TimerEvent);
            AdsManager::CustomEvent("Bomb Planting Time Over");
            GameSession::Current().missionFailed.Raise();
            break;
        case GamePlayUI::TimerState::Normal:
        case GamePlayUI::TimerState::Continue:
            break;
    }
}

void MissionHandler::AutoCompleteMission() {
    // A kill during the delay can pass the threshold test again and make ShowNext schedule another
    // call; cancelling by name drops those still pending.
    CancelInvoke("AutoCompleteMission");
    GameSession::Current().missionCompleted.Raise();
    AdsManager::CustomEvent("AutoCompleted");
}

}  // namespace Orvane::Missions
