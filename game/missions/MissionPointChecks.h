#pragma once
// The data checker's check of a scene's missions against the ground they are played on: the scene's
// level is built headlessly, as loading it in the game does, into its navigation mesh; then for every
// mission handler each point the mission sends someone to (the commando's start, the wave markers,
// the enemies' spawn points and their waypoints, the objective objects its WaveObjects wakes) must lie
// on that mesh and be reachable along it from the mission's start, every wave with enemies needs a
// waypoint for each of them, and a wave of placed gunmen (sniper, rocket, gunship) needs each of its
// enemies placed in the scene. Registered
// from the game's --check-data; tests call it on their own scenes.
#include "platform/data/DataError.h"

namespace platform {
struct SceneDocument;
}

namespace Orvane::Missions {

struct MissionPointLimits {
    float searchRadius = 0.5f;      // metres, > 0: how far above, below or aside the mesh may lie
    float horizontalSlack = 0.25f;  // metres, >= 0: a point this far aside of the mesh still counts as on it
};

// Adds one problem per point that is off the mesh or unreachable and per wave short of waypoints.
// A scene without mission handlers costs nothing: its level is not built.
void CheckMissionPoints(const platform::SceneDocument& doc, platform::DataErrors& errors);

}  // namespace Orvane::Missions
