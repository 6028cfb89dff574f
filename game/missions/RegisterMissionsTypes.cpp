#include "game/missions/RegisterMissionsTypes.h"

#include "game/missions/EnemyEscape.h"
#include "game/missions/GameTutorial.h"
#include "game/missions/HelicopterRemoter.h"
#include "game/missions/HostageRescue.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionRescueVehicle.h"
#include "game/missions/PlayerFriend.h"
#include "game/missions/WaveObjects.h"
#include "platform/core/TypeRegistry.h"

void RegisterMissionsTypes(platform::TypeRegistry& r) {
    r.Component<Orvane::Missions::MissionHandler>("MissionHandler");
    r.Component<Orvane::Missions::MissionRescueVehicle>("MissionRescueVehicle");
    r.Component<Orvane::GameTutorial>("GameTutorial");
    r.Component<Orvane::Missions::WaveObjects>("WaveObjects");
    r.Component<Orvane::Mission::HostageRescue>("HostageRescue");
    r.Component<Orvane::Mission::PlayerFriend>("PlayerFriend");
    r.Component<Orvane::Mission::EnemyEscape>("EnemyEscape");
    r.Component<Orvane::Mission::HelicopterRemoter>("HelicopterRemoter");
}
