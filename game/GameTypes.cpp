#include "game/GameTypes.h"

#include "game/ai/TDKAI_Brain.h"
#include "game/core/GameController.h"
#include "game/core/Generic.h"
#include "game/core/SoundController.h"
#include "game/inventory/InventorySystem.h"
#include "game/inventory/PlayerInventoryAction.h"
#include "game/meta/AchievementsManager.h"
#include "game/missions/GameTutorial.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionRescueVehicle.h"
#include "game/player/InputControl.h"
#include "game/player/PlayerTypes.h"
#include "game/services/AdsManager.h"
#include "game/ui/FrontTypes.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/GoingToDie.h"
#include "game/ui/MissionDetail.h"
#include "game/ui/OffScreenIndicator.h"
#include "platform/core/TypeRegistry.h"
#include "platform/registry/RegisterEngineTypes.h"

void RegisterGameTypes(platform::TypeRegistry& r) {
    // The game's scenes and templates name engine components too.
    platform::RegisterEngineTypes(r);
    r.Component<Generic>("Generic");
    r.Component<Orvane::GameController>("GameController");
    r.Component<Orvane::SoundController>("SoundController");
    r.Component<Orvane::Missions::MissionHandler>("MissionHandler");
    r.Component<Orvane::Missions::MissionRescueVehicle>("MissionRescueVehicle");
    r.Component<Orvane::GameTutorial>("GameTutorial");
    r.Component<Orvane::GamePlayUI>("GamePlayUI");
    r.Component<Orvane::GameBox>("GameBox");
    r.Component<Orvane::GoingToDie>("GoingToDie");
    r.Component<Orvane::OffScreenIndicator>("OffScreenIndicator");
    r.Component<MissionDetail>("MissionDetail");
    r.Component<InputControl>("InputControl");
    r.Component<TDKAI_Brain>("TDKAI_Brain");
    r.Component<Orvane::Inventory::InventorySystem>("InventorySystem");
    r.Component<Orvane::Inventory::PlayerInventoryAction>("PlayerInventoryAction");
    r.Component<Orvane::Achievements::AchievementsManager>("AchievementsManager");
    r.Component<AdsManager>("AdsManager");
    // The HUD, fader, loading screen and menu helpers, with the widget types their screens use.
    RegisterFrontTypes(r);
    // The commando, its camera rig and their helpers.
    RegisterPlayerTypes(r);
}
