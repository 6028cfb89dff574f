#pragma once
// The navigation mesh of the loaded level: built from static triangles in tiles, stored in a tile cache
// so box obstacles can carve holes at run time, and read back from a disk cache when the same level was
// built before. Answers the game's queries (nearest point, ray cast along the ground, paths) and hands
// its Detour objects to NavCrowd. Owned by the nav system; tests and tools make their own.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGround.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
class dtQueryFilter;

namespace platform {

class NavGeometry;

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavMeshHit {
    glm::vec3 position{0.0f};  // on the mesh
    glm::vec3 normal{0.0f};    // Raycast: the wall that stopped the ray, horizontal
    float distance = 0;        // metres from the query point
    int area = NavAreas::kWalkable;
    bool hit = false;  // Raycast: true when something stopped the ray before its end
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;  // start, turning points, end; empty when invalid
    float Length() const;            // metres along the corners
};

using NavObstacleId = uint32_t;
constexpr NavObstacleId kNoObstacle = 0;

struct NavBuildReport {
    bool ok = false;
    bool fromCache = false;  // tiles came from the disk cache, nothing was voxelised
    uint64_t contentHash = 0;
    int tiles = 0;  // compressed layers in the tile cache
    double milliseconds = 0;
    std::string error;  // why the build failed, when !ok
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. With a cache dir, <dir>/<hash>.navcache is read instead of building when it
    // matches, and written after building; a bad cache file is logged and rebuilt over.
    NavBuildReport Build(const NavGeometry& geometry, const NavBuildSettings& settings = {},
                         const std::filesystem::path& cacheDir = {});
    void Clear();
    bool ready() const { return navMesh_ != nullptr; }
    uint64_t contentHash() const { return hash_; }
    const NavBuildSettings& settings() const { return settings_; }
    // Increases on every build and every obstacle change that rebuilt tiles; agents replan on a change.
    uint32_t revision() const { return revision_; }
    // Increases on every Build/Clear: Detour objects from an older build are gone.
    uint32_t buildId() const { return buildId_; }

    // Box obstacles carve the mesh (the tiles are rebuilt by the next Update). Yaw in degrees about +Y.
    NavObstacleId AddBoxObstacle(glm::vec3 centre, glm::vec3 halfExtents, float yawDegrees = 0);
    bool RemoveObstacle(NavObstacleId id);
    size_t obstacleCount() const { return obstacles_.size(); }
    // Applies queued obstacle changes; returns true when tiles were rebuilt.
    bool Update();

    // Nearest mesh point within maxDistance metres (3D) on an area of the mask.
    std::optional<NavMeshHit> SamplePosition(glm::vec3 point, float maxDistance,
                                             uint32_t areaMask = NavAreas::kAllAreas) const;
    // Walks the ground from `from` (snapped to the mesh) towards `to`; hit when an edge stops it. A
    // start with no mesh under it counts as a hit where it stands.
    NavMeshHit Raycast(glm::vec3 from, glm::vec3 to, uint32_t areaMask = NavAreas::kAllAreas) const;
    NavPath CalculatePath(glm::vec3 from, glm::vec3 to, uint32_t areaMask = NavAreas::kAllAreas) const;

    // The point moved up or down onto the level's own ground, when that lies within a few centimetres:
    // mesh heights are voxel heights, up to a cell above the real ground.
    glm::vec3 OnGround(glm::vec3 pointOnMesh) const;

    // Every polygon triangle's edges as pairs of points, for the debug line renderer.
    std::vector<glm::vec3> DebugTriangleLines() const;
    int polygonCount() const;

    // For NavCrowd and benchmarks.
    dtNavMesh* detourMesh() const { return navMesh_.get(); }
    dtNavMeshQuery* detourQuery() const { return query_.get(); }
    static void MakeFilter(uint32_t areaMask, dtQueryFilter& filter);
    // Half extents of the box searched around a point that should lie on the ground, metres.
    static constexpr float kQueryHalfWidth = 2.0f;
    static constexpr float kQueryHalfHeight = 4.0f;

private:
    struct Deleters {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtTileCache* p) const;
    };
    struct Support;  // allocator, compressor and mesh process the tile cache keeps pointers to

    bool BuildTiles(const NavGeometry& geometry, std::vector<std::vector<unsigned char>>& tiles,
                    std::string& error) const;
    void ReleaseDetour();
    bool InitFromTiles(std::vector<std::vector<unsigned char>>& tiles, std::string& error);

    NavBuildSettings settings_;
    glm::vec3 origin_{0.0f};  // corner of tile (0, 0)
    int tilesX_ = 0;
    int tilesZ_ = 0;
    uint64_t hash_ = 0;
    uint32_t revision_ = 0;
    uint32_t buildId_ = 0;
    std::unique_ptr<Support> support_;
    std::unique_ptr<dtTileCache, Deleters> tileCache_;
    std::unique_ptr<dtNavMesh, Deleters> navMesh_;
    std::unique_ptr<dtNavMeshQuery, Deleters> query_;
    std::vector<NavObstacleId> obstacles_;
    NavGround ground_;
    bool pendingChanges_ = false;  // obstacles added or removed since the last Update
};

}  // namespace platform
