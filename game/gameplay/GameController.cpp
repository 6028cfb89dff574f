/*
 * Runs one gameplay scene from opening to result by turning events into calls on the mission
 * handler, HUD, tutorial and inventory. Awake picks the handler and publishes the session state,
 * Start sets the mission going, and StartGame follows when the opening is over. Success and
 * failure both pass through RequestEnd, which lets one through and starts the MissionOver routine.
 * References to other parts may be null at any time, so handlers test them before use. State that
 * other parts read is mirrored in GameSession and must be updated there together with the member.
 */
#include "game/gameplay/GameController.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "game/ai/TDKAI_Brain.h"
#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/SoundController.h"
#include "game/gameplay/InventoryLink.h"
#include "game/inventory/InventorySystem.h"
#include "game/inventory/PlayerInventoryAction.h"
#include "game/missions/MissionHandler.h"
#include "game/player/AniamtionStateBehavior.h"
#include "game/player/CameraRig.h"
#include "game/player/Health.h"
#include "game/player/InputControl.h"
#include "game/services/AdsManager.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/GoingToDie.h"
#include "game/ui/Indicator.h"
#include "game/ui/MissionCompleted.h"
#include "game/ui/OffScreenIndicator.h"
#include "game/ui/OffScreenIndicatorPoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instance.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"

namespace Orvane {

namespace {
constexpr float kSuccessCloseDelay = 1.0f;  // seconds before the result screen
constexpr float kFailureCloseDelay = 1.5f;
// CheckBanner runs at once in Start and a second time after this many seconds.
constexpr float kBannerRecheckDelay = 3.0f;
}  // namespace

GameController::GameController() {
    // Start passes this same name to Invoke, so the two strings must match.
    Handles("CheckBanner", &GameController::CheckBanner);
    // Subscribed as soon as the controller exists, before any part of its scene wakes and announces
    // itself: a scene is made first and woken after, and a part added later finds it subscribed.
    Subscribe();
}

void GameController::Subscribe() {
    TDKAI_Brain::Spawned().Add(this, &GameController::OnEnemySpawned);
    TDKAI_Brain::Killed().Add(this, &GameController::OnEnemyKilled);
    Indicator::Reached().Add(this, &GameController::OnMarkerReached);
    GamePlayUI::Registering().Add(this, &GameController::OnHudRegistering);
    GamePlayUI::ShoulderChosen().Add(this, &GameController::OnShoulderChosen);
    OffScreenIndicatorPoint::Shown().Add(this, &GameController::OnPointShown);
    OffScreenIndicatorPoint::Hidden().Add(this, &GameController::OnPointHidden);
    Inventory::PlayerInventoryAction::Registering().Add(this, &GameController::OnInventoryActionRegistering);
    Inventory::InventorySystem::Registering().Add(
        this, "LinkInventory", [this](Inventory::InventorySystem* system) { LinkInventory(*this, *system); });
    InputControl::Registering().Add(this, &GameController::OnPlayerRegistering);
    GameTutorial::Registering().Add(this, &GameController::OnTutorialRegistering);
    Missions::MissionHandler::WaveStarting().Add(this, &GameController::OnWaveIndex);
    Missions::MissionHandler::BoxRequested().Add(this, &GameController::OnBoxRequested);
    Player::AniamtionStateBehavior::DrinkModel().Add(this, &GameController::OnDrinkModel);
    GameSession& session = GameSession::Current();
    session.missionCompleted.Add(this, &GameController::OnMissionCompleted);
    session.missionFailed.Add(this, &GameController::OnMissionFailed);
    session.playerDown.Add(this, &GameController::WaitForMissionEnd);
    session.openingOver.Add(this, &GameController::StartGame);
    session.tutorialStepDone.Add(this, &GameController::TutorialCompleted);
    session.tutorialFinished.Add(this, &GameController::OnTutorialFinished);
    session.enemyAlert.Add(this, &GameController::OnEnemyAlert);
    // A second source of kills beside the brain's Killed event. Both end in the handler's
    // EnemyKilled, so one enemy must raise only one of them or it counts twice.
    session.enemyKilled.Add(this, &GameController::OnArmouredEnemyKilled);
    session.revive.Add(this, &GameController::OnRevive);
    session.lookSensitivity.Add(this, &GameController::OnLookSensitivity);
}

void GameController::OnEnemySpawned(TDKAI_Brain* enemy) {
    // Without a handler for this mission, spawns, kills and reached markers are simply dropped.
    if (missionHandler) missionHandler->AddEnemy(enemy);
}

void GameController::OnEnemyKilled(TDKAI_Brain*) {
    if (missionHandler) missionHandler->EnemyKilled();
}

void GameController::OnArmouredEnemyKilled() {
    if (missionHandler) missionHandler->EnemyKilled();
}

void GameController::OnMarkerReached() {
    if (missionHandler) missionHandler->ReachedOnPoint();
}

void GameController::OnHudRegistering(GamePlayUI* hud) { gameplayUI = hud; }

void GameController::OnShoulderChosen(int side) {
    // The player controller hears it by message.
    if (inputControl) inputControl->gameObject().SendMessage("SwitchShoulder", side);
}

void GameController::OnPointShown(OffScreenIndicatorPoint* point) {
    if (offScreenIndicator)
        offScreenIndicator->AddIndicator(point->gameObject().transformRef(), point->offScreenIndex);
}

void GameController::OnPointHidden(OffScreenIndicatorPoint* point) {
    // The entry is found by the point's transform, the same one it was added with in OnPointShown.
    if (offScreenIndicator) offScreenIndicator->RemoveIndicator(&point->transform());
}

void GameController::OnInventoryActionRegistering(Inventory::PlayerInventoryAction* action) {
    // Kept for OnDrinkModel, which sends its message to this object.
    ivAction = action;
    LinkInventoryAction(*this, *action);
}

void GameController::OnPlayerRegistering(InputControl* player) {
    inputControl = player;
    // The session gets the player's object as well, since OnRevive looks there first. A player
    // that registers after Awake is published only by this line.
    GameSession::Current().commando = &player->gameObject();
}

void GameController::OnTutorialRegistering(GameTutorial* tutorial) { gameTutorial = tutorial; }

void GameController::OnBoxRequested(const GameBox::Parameters& parameters) {
    if (gameBox)
        gameBox->Show(parameters);
    else
        spdlog::warn("GameController: no pop-up box for \"{}\"", parameters.Title);
}

void GameController::OnDrinkModel(bool on) {
    // The message carries an int, so the flag travels as 1 or 0.
    if (ivAction) ivAction->gameObject().SendMessage("OnPlayerDrinkModel", on ? 1 : 0);
}

void GameController::OnTutorialFinished() { SetIsTutorialCompleted(true); }

void GameController::OnEnemyAlert(bool alert) {
    // The flag lives here and in the session; setting just one would leave their readers
    // disagreeing.
    IsAlertEnemy = alert;
    world().State<GameSession>().alertEnemy = alert;
}

namespace {
// Held by the world, so listeners can subscribe to the static WaveIndex event whether or not a
// controller exists.
struct ControllerEvents {
    platform::Event<int> waveIndex;
};
}  // namespace

platform::Event<int>& GameController::WaveIndex() {
    return platform::CurrentState<ControllerEvents>().waveIndex;
}

GameController* GameController::Instance() { return platform::Instance<GameController>::Get(); }

void GameController::Awake() {
    // Findable from here on: the analytics call below reads the mission number back through Instance.
    platform::Instance<GameController>::Set(this);
    IsAlertEnemy = false;
    startTime = world().time().time;

    Generic* generic = Generic::Instance();
    MissionRecord selected;  // mission 1 when no game state exists
    if (generic) {
        gameType = generic->gameData.gameType;
        selected = generic->gameData.SelectedMission();
    } else {
        spdlog::warn("GameController: no Generic in the scene; playing assault mission 1 with defaults");
        gameType = Enum::GameType::Assualt;
    }
    // Both campaigns share one list, with the sniper missions after the 20 assault ones: sniper
    // mission 3 becomes running number 23 and uses missions[22].
    missionNo = selected.No + (gameType == Enum::GameType::Sniper ? kAssaultMissionCount : 0);

    missionHandler.reset();
    // The number is checked against the list and the slot against null. On failure the handler
    // stays null, the session reports no mission, and the scene still runs without one.
    if (missionNo >= 1 && missionNo <= static_cast<int>(missions.size()) && missions[missionNo - 1]) {
        missionHandler = missions[missionNo - 1];
        if (mainPlayer && mainCamera)
            missionHandler->SetPlayer(*mainPlayer, *mainCamera);
        else
            spdlog::warn("GameController: player or camera rig missing; mission {} starts where they stand",
                         missionNo);
    } else {
        spdlog::error("GameController: no mission handler for running mission number {} (the scene has {})",
                      missionNo, missions.size());
    }

    GameSession& session = world().State<GameSession>();
    session.running = true;
    session.missionNo = missionNo;
    session.hasMission = static_cast<bool>(missionHandler);
    // Copied from the member and not set to false, because the end events are already subscribed
    // when the controller is constructed.
    session.gameEnd = IsGameEnd;
    session.mainPlayer = mainPlayer;
    session.missionWeapon = iv_Type;
    session.alertEnemy = IsAlertEnemy;
    session.startTime = startTime;
    session.rewardPaid = false;  // a new mission: its reward is still to be paid
    session.openingDone = false;
    // Covers a player that registered before this point; a later one is published by
    // OnPlayerRegistering.
    if (inputControl) session.commando = &inputControl->gameObject();

    // Needs missionNo, which is settled above, because completion is recorded per running mission
    // number. A stored non-zero value marks this mission's tutorial as done; zero or absent
    // changes nothing.
    if (platform::Prefs::GetInt("Tutorial", 0) != 0) SetIsTutorialCompleted(true);
    // Reads the flag and writes it back as exactly 0 or 1, so an absent entry is stored as 0 from
    // here on.
    SetIsHeliMissionCompleted(platform::Prefs::GetInt("StartHeliMission", 0) != 0);
    AdsManager::CustomEvent(missionNo <= kAssaultMissionCount ? "Start_Assulat" : "Start_Sniper");
}

void GameController::Start() {
    // The inventory may have chosen the weapon after this woke; the weapons read it when they start.
    world().State<GameSession>().missionWeapon = iv_Type;
    if (missionHandler) {
        // The handler's object is switched on before StartGame, so the mission begins on an active
        // object.
        missionHandler->gameObject().SetActive(true);
        missionHandler->StartGame();
    }
    if (SoundController* sound = SoundController::Instance())
        sound->PlayMusic(SoundController::SoundType::GamePlay);
    CheckBanner();
    Invoke("CheckBanner", kBannerRecheckDelay);
}

void GameController::OnMissionCompleted() { RequestEnd(true); }

void GameController::OnMissionFailed() { RequestEnd(false); }

void GameController::RequestEnd(bool isComplete) {
    // A mission that was won cannot then be lost, nor a lost one won.
    if (IsGameEnd) return;
    // Set before the routine starts, so a second request during the close-down wait is already
    // refused by the check above.
    IsGameEnd = true;
    wonMission_ = isComplete;
    world().State<GameSession>().gameEnd = true;
    StartRoutine("MissionOver", MissionOver(isComplete));
}

// Closes the mission in two stages around one wait. Controls, HUD and statistics are dealt with
// immediately, and the result screen opens after the delay. The statistics come before the wait so
// that leaving the scene during it doesn't lose them.
platform::Routine GameController::MissionOver(bool isComplete) {
    spdlog::info("mission {} ends: {} ({} kills, {:.1f} s played)", missionNo,
                 isComplete ? "success" : "failure", missionHandler ? missionHandler->KillCount() : 0,
                 world().time().time - startTime);
    if (inputControl)
        inputControl->ControlsPaused();
    else
        spdlog::debug("GameController: no input control registered; nothing to pause");
    if (gameplayUI) gameplayUI->ActiveUI(GamePlayUI::Type::Intro);

    if (Generic* generic = Generic::Instance()) {
        int kills = missionHandler ? missionHandler->KillCount() : 0;
        // Added to a lifetime total, so this must run once per mission; the check in RequestEnd
        // ensures that.
        generic->gameData.UpdateStatistics(Statistics::Type::EnemyKill, kills);
        double played = world().time().time - startTime;
        // Whole seconds, rounded down, and never negative: 83.9 s played adds 83.
        int seconds = played > 0 ? static_cast<int>(std::floor(played)) : 0;
        generic->gameData.UpdateStatistics(Statistics::Type::SurvivalTime, seconds);
    }

    co_await platform::Wait(isComplete ? kSuccessCloseDelay : kFailureCloseDelay);
    if (gameplayUI)
        gameplayUI->ActiveUI(isComplete ? GamePlayUI::Type::MissionComplete : GamePlayUI::Type::MissionFail);
}

void GameController::OnRevive() {
    // The revive screen's video brought the commando back: the Health on the player's object or below.
    platform::GameObject* player = GameSession::Current().commando.get();
    // The registered player comes first; the scene's own player object is the fallback when none
    // is registered or the reference has gone empty.
    if (!player) player = mainPlayer.get();
    Health* health = player ? player->GetComponentInChildren<Health>() : nullptr;
    if (health)
        health->Respawn();
    else
        spdlog::warn("GameController: revive asked for, but the player has no Health");
}

void GameController::OnLookSensitivity(float value) {
    // The rig is looked up at each change and not cached; without a camera or a rig the new value
    // is ignored here.
    CameraRig* rig = mainCamera ? mainCamera->GetComponentInChildren<CameraRig>() : nullptr;
    if (rig) rig->SetSensitiviy(value);
}

void GameController::WaitForMissionEnd() {
    if (IsGameEnd || !goingToDie) return;
    // A revive screen that is already showing is left alone, so repeated reports of the player
    // being down have no further effect.
    if (goingToDie->gameObject().activeInHierarchy()) return;
    goingToDie->gameObject().SetActive(true);
}

void GameController::StartGame() {
    // Stands before the once-only check on purpose, so a repeated call still brings back the
    // on-foot HUD.
    if (gameplayUI) gameplayUI->ActiveUI(GamePlayUI::Type::Player);
    // A double tap on the briefing card, a fly-in after a skydive and a skip can each call this again;
    // restarting the tutorial or asking for the weapon twice would be wrong.
    if (gameStarted_) return;
    gameStarted_ = true;
    world().State<GameSession>().openingDone = true;
    // The weapon check and the tutorial exclude each other: while the tutorial is outstanding,
    // this method doesn't ask the inventory for the required weapon.
    if (IsTutorialCompleted()) {
        if (auto* inventory = Inventory::InventorySystem::Instance())
            inventory->PurchaseRequired();
        else
            spdlog::debug("GameController: no inventory system; required weapon not checked");
    } else if (gameTutorial) {
        gameTutorial->StartTutorial();
    } else {
        spdlog::warn("GameController: mission {} needs its tutorial but the scene has none", missionNo);
    }
}

void GameController::TutorialCompleted(GameTutorial::StepType type) {
    if (IsTutorialCompleted() || !gameTutorial) return;
    // Reports for a step other than the current one are dropped, not remembered, so an action done
    // too early must be done again when its step comes.
    if (gameTutorial->currentType == type) gameTutorial->NextStep();
}

// Looks up by running mission number, so the answer fits the selected mission only once Awake has
// set missionNo.
bool GameController::IsTutorialCompleted() const { return TutorialProgress::IsCompleted(missionNo); }

void GameController::SetIsTutorialCompleted(bool value) {
    // Works one way: passing false does nothing and can't reopen a finished tutorial.
    if (value) TutorialProgress::SetCompleted(missionNo);
}

void GameController::SetIsHeliMissionCompleted(bool value) {
    platform::Prefs::SetInt("StartHeliMission", value ? 1 : 0);
}

void GameController::OnDestroy() {
    // A won mission whose result screen never opened (the game closed during the close-down wait)
    // still pays what was won, once.
    if (IsGameEnd && wonMission_) GamePlay::MissionCompleted::PayReward(world());
    // The parts below see no controller again, as before it woke.
    GameSession& session = world().State<GameSession>();
    // The reward call above comes before this reset. rewardPaid, openingDone and startTime are
    // left as they are; the next controller's Awake sets them anew.
    session.running = false;
    session.missionNo = 0;
    session.hasMission = false;
    session.gameEnd = false;
    session.commando.reset();
    session.mainPlayer.reset();
    session.missionWeapon = Enum::InventoryType::None;
    session.alertEnemy = false;
}

// Passes the handler's wave event on, so listeners depend on the controller's event and not on the
// handler.
void GameController::OnWaveIndex(int index) { WaveIndex().Raise(index); }

void GameController::CheckBanner() { AdsManager::CheckBanner(); }

// Lists just the references set in the scene. The parts that register themselves and the chosen
// missionHandler are filled in at run time and so are left out.
void GameController::Describe(platform::Fields& f) {
    f.Field("mainPlayer", mainPlayer);
    f.Field("mainCamera", mainCamera);
    f.Field("goingToDie", goingToDie);
    f.Field("offScreenIndicator", offScreenIndicator);
    f.Field("missions", missions, {.doc = "one handler per running mission number, index = number - 1"});
    f.Field("gameBox", gameBox);
}

}  // namespace Orvane
