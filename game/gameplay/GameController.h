#pragma once
// The one controller of the gameplay scene. When the scene opens it works out the running mission
// number, picks that mission's handler from the scene's list and places the player and camera at its
// start; when the scene starts it starts the mission. It is the scene's meeting point and the top of
// the game's layers: the player controller, HUD, tutorial and inventory announce themselves and it
// keeps them; the parts below it raise their requests (GameSession, and the events of the enemy
// brain, the marker, the HUD and the mission handler) and it subscribes, so none of them calls it.
// Of the mission end requests only the first counts. It publishes what they read in GameSession.
#include <vector>

#include "game/common/Enum.h"
#include "game/missions/GameTutorial.h"
#include "game/ui/GameBox.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class InputControl;
class TDKAI_Brain;

namespace Orvane {
class GamePlayUI;
class GameBox;
class GoingToDie;
class OffScreenIndicator;
class OffScreenIndicatorPoint;
struct GameSession;
namespace Inventory {
class PlayerInventoryAction;
}
namespace Missions {
class MissionHandler;
}

class GameController : public platform::Component {
public:
    GameController();

    static GameController* Instance();
    // A wave is about to start (its index); raised each time the handler is asked for the next wave.
    static platform::Event<int>& WaveIndex();

    // Mission end requests: only the first of the scene counts.
    void OnMissionCompleted();
    void OnMissionFailed();
    // The player is down: opens the revive screen unless the mission is already ending.
    void WaitForMissionEnd();
    // The opening is over: HUD to on-foot play, then the tutorial or the required-weapon check.
    // Only the first call of the scene starts anything; later calls only switch the HUD back.
    void StartGame();
    // The player did the action of a tutorial step; advances the tutorial when it is that step.
    void TutorialCompleted(GameTutorial::StepType type);
    // False only for the first mission of each campaign while its stored tutorial flag is 0.
    bool IsTutorialCompleted() const;
    void SetIsTutorialCompleted(bool value);
    bool IsHeliMissionCompleted() const { return true; }
    void SetIsHeliMissionCompleted(bool value);
    void OnWaveIndex(int index);
    void CheckBanner();
    // True once StartGame has run its once-per-scene part.
    bool IsGameStarted() const { return gameStarted_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    int ExecutionOrder() const override { return -100; }
    void Describe(platform::Fields& f) override;

    platform::Ref<Inventory::PlayerInventoryAction> ivAction;  // registers itself
    bool IsAlertEnemy = false;  // the player has shown hostility; enemies fire only while set
    platform::Ref<platform::GameObject> mainPlayer;
    platform::Ref<platform::GameObject> mainCamera;  // the camera rig; its first child is the camera
    Enum::GameType gameType = Enum::GameType::Assualt;
    Enum::InventoryType iv_Type = Enum::InventoryType::None;  // weapon last put in a quick slot
    int missionNo = 1;       // running number: the mission's No, + 20 in the sniper campaign
    double startTime = 0;    // game clock when the scene opened, seconds
    bool IsGameEnd = false;  // a mission end was requested; never cleared
    platform::Ref<GoingToDie> goingToDie;
    platform::Ref<InputControl> inputControl;  // registers itself
    platform::Ref<GamePlayUI> gameplayUI;      // registers itself
    platform::Ref<GameTutorial> gameTutorial;  // registers itself
    platform::Ref<OffScreenIndicator> offScreenIndicator;
    std::vector<platform::Ref<Missions::MissionHandler>> missions;  // index missionNo - 1
    platform::Ref<Missions::MissionHandler> missionHandler;         // null when the data has no handler
    platform::Ref<GameBox> gameBox;

    // How many sniper missions follow the assault ones in `missions`.
    static constexpr int kAssaultMissionCount = 20;

private:
    platform::Routine MissionOver(bool isComplete);
    void RequestEnd(bool isComplete);
    void Subscribe();
    // What the layers below raise.
    void OnEnemySpawned(TDKAI_Brain* enemy);
    void OnEnemyKilled(TDKAI_Brain* enemy);
    void OnArmouredEnemyKilled();  // gunners, helicopters, snipers, rocket gunners
    void OnMarkerReached();
    void OnHudRegistering(GamePlayUI* hud);
    void OnShoulderChosen(int side);
    void OnPointShown(OffScreenIndicatorPoint* point);
    void OnPointHidden(OffScreenIndicatorPoint* point);
    void OnInventoryActionRegistering(Inventory::PlayerInventoryAction* action);
    void OnPlayerRegistering(InputControl* player);
    void OnTutorialRegistering(GameTutorial* tutorial);
    void OnBoxRequested(const GameBox::Parameters& parameters);
    void OnDrinkModel(bool on);
    void OnTutorialFinished();
    void OnEnemyAlert(bool alert);
    void OnRevive();
    void OnLookSensitivity(float value);

    bool gameStarted_ = false;
    bool wonMission_ = false;  // the end request that counted was a success
};

}  // namespace Orvane
