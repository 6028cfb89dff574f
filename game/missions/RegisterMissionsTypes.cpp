/*
 * Ties the mission, bomb, hostage and tutorial component classes to the strings by which data
 * names them, and hooks the bomb clips into the clip library, all in one pass that keeps no state
 * of its own.
 */
#include "game/missions/RegisterMissionsTypes.h"

#include "game/missions/AnimationEventsReceiver.h"
#include "game/missions/BombClips.h"
#include "game/missions/BombDestroyer.h"
#include "game/missions/BombPlantingController.h"
#include "game/missions/BombPlantingPoint.h"
#include "game/missions/BombPlantingUI.h"
#include "game/missions/EnemyEscape.h"
#include "game/missions/GameTutorial.h"
#include "game/missions/HelicopterRemoter.h"
#include "game/missions/HostageRescue.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionRescueVehicle.h"
#include "game/missions/PlantedBombBehaviour.h"
#include "game/missions/PlayerFriend.h"
#include "game/missions/WaveObjects.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/TypeRegistry.h"

// Each string is the class name without its namespace. The classes come from several namespaces
// (Missions, Mission, Bomb and Orvane itself), so a new class needs a short name that none of the
// others uses. Renaming a string breaks the data that refers to it, even though the code still
// compiles.
void RegisterMissionsTypes(platform::TypeRegistry& r) {
    r.Component<Orvane::Missions::MissionHandler>("MissionHandler");
    r.Component<Orvane::Missions::MissionRescueVehicle>("MissionRescueVehicle");
    r.Component<Orvane::GameTutorial>("GameTutorial");
    r.Component<Orvane::Missions::WaveObjects>("WaveObjects");
    r.Component<Orvane::Bomb::BombPlantingController>("BombPlantingController");
    r.Component<Orvane::Bomb::PlantedBombBehaviour>("PlantedBombBehaviour");
    r.Component<Orvane::Bomb::BombPlantingPoint>("BombPlantingPoint");
    r.Component<Orvane::Bomb::BombPlantingUI>("BombPlantingUI");
    r.Component<Orvane::Bomb::AnimationEventsReceiver>("AnimationEventsReceiver");
    r.Component<Orvane::Bomb::BombDestroyer>("BombDestroyer");
    // Not a component: the function's address goes to the clip library through a static call, so r
    // plays no part in it.
    platform::ClipLibrary::AddHumanoidClips(&Orvane::Bomb::BombClips::AddAll);
    r.Component<Orvane::Mission::HostageRescue>("HostageRescue");
    r.Component<Orvane::Mission::PlayerFriend>("PlayerFriend");
    r.Component<Orvane::Mission::EnemyEscape>("EnemyEscape");
    r.Component<Orvane::Mission::HelicopterRemoter>("HelicopterRemoter");
}
