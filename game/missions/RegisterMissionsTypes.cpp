#include "game/missions/RegisterMissionsTypes.h"

#include "game/missions/GameTutorial.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionRescueVehicle.h"
#include "game/missions/WaveObjects.h"
#include "platform/core/TypeRegistry.h"

void RegisterMissionsTypes(platform::TypeRegistry& r) {
    r.Component<Orvane::Missions::MissionHandler>("MissionHandler");
    r.Component<Orvane::Missions::MissionRescueVehicle>("MissionRescueVehicle");
    r.Component<Orvane::GameTutorial>("GameTutorial");
    r.Component<Orvane::Missions::WaveObjects>("WaveObjects");
}
