#pragma once
// What the running gameplay scene shares with the parts below its controller, one per world. The
// gameplay controller (game/gameplay) sits above the HUD, the player, the enemies and the missions:
// it writes the facts here and subscribes to the requests, and those parts read the facts and raise
// the requests instead of calling it. A world without a controller leaves the facts at their
// defaults and the requests unheard.
#include "game/common/Enum.h"
#include "game/common/TutorialStep.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Orvane {

struct GameSession {
    // The current world's session.
    static GameSession& Current();

    // Facts the controller writes.
    bool running = false;     // a gameplay controller has woken in this world
    int missionNo = 0;        // its running mission number (GameController::missionNo)
    bool hasMission = false;  // it found a mission handler for that number
    bool gameEnd = false;     // a mission end was requested (GameController::IsGameEnd)
    // The commando: the registered player controller's object, else the controller's mainPlayer.
    platform::Ref<platform::GameObject> commando;
    platform::Ref<platform::GameObject> mainPlayer;
    // The weapon chosen for the mission (GameController::iv_Type); None: the first weapon on hand.
    Enum::InventoryType missionWeapon = Enum::InventoryType::None;
    // The player has shown hostility (GameController::IsAlertEnemy): enemies fire only while set.
    bool alertEnemy = false;
    double startTime = 0;      // game clock when the mission began (GameController::startTime)
    bool rewardPaid = false;   // the won mission's reward has been paid (once per gameplay scene)
    bool openingDone = false;  // the opening camera move is over: the player has the controls

    // Requests the controller hears.
    platform::Event<> missionCompleted;              // OnMissionCompleted
    platform::Event<> missionFailed;                 // OnMissionFailed
    platform::Event<> playerDown;                    // WaitForMissionEnd
    platform::Event<> openingOver;                   // StartGame
    platform::Event<TutorialStep> tutorialStepDone;  // TutorialCompleted
    platform::Event<> tutorialFinished;              // SetIsTutorialCompleted(true)
    platform::Event<bool> enemyAlert;                // IsAlertEnemy = value
    platform::Event<> enemyKilled;                   // the mission's EnemyKilled (gunners, snipers...)
    platform::Event<> revive;                        // Health.Respawn on the commando
    platform::Event<float> lookSensitivity;          // the camera rig's look sensitivity

    // Whether the running mission's tutorial is done (GameController::IsTutorialCompleted); true when
    // no controller runs.
    bool IsTutorialCompleted() const;
};

// The stored tutorial flags: the first mission of each campaign runs the tutorial until its flag is
// set. The keys are crossed on purpose: stored profiles already hold them this way round.
struct TutorialProgress {
    static bool IsCompleted(int missionNo);
    static void SetCompleted(int missionNo);
};

}  // namespace Orvane
