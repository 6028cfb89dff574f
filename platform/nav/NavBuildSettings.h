#pragma once
// How the navigation mesh is voxelised and which agent it is cut for. The scene loader uses the defaults
// (a commando-sized agent); tests and the level tools may change them. Every field takes part in the
// cache hash, so changing one invalidates cached meshes.
#include <string>

namespace platform {

struct NavBuildSettings {
    float agentRadius = 0.4f;     // metres, > 0: clearance kept from walls
    float agentHeight = 1.8f;     // metres, > 0: headroom needed
    float agentMaxClimb = 0.4f;   // metres, >= 0: highest step walked over
    float agentMaxSlope = 45.0f;  // degrees, 0..89: steepest walkable ground
    float cellSize = 0.2f;        // metres, > 0: horizontal voxel size
    float cellHeight = 0.1f;      // metres, > 0: vertical voxel size
    float tileSize = 32.0f;       // metres, > 0: tile edge; at most 250 cells per tile
    float maxEdgeError = 1.3f;    // cells, >= 0: how far a simplified edge may stray
    int maxObstacles = 256;       // carving box obstacles alive at once, 1..65535

    // Empty when usable; otherwise names the first bad field and its range.
    std::string Validate() const;
};

}  // namespace platform
