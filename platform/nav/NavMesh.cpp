/*
 * Turns static triangles into a tiled Detour mesh that box obstacles can cut at run time, and
 * answers point, ray and path queries on it. Build voxelises the level into compressed layers, or
 * reads them from a cache named by content hash, and InitFromTiles feeds them to a tile cache that
 * makes the polygons. Adding or removing an obstacle queues work, which Update applies before
 * raising the revision. Query points are moved onto the exact ground kept in ground_. Without a
 * mesh, queries give empty or blocked results.
 */
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Fnv1a.h"
#include "platform/nav/NavCacheFile.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavTileCompressor.h"

namespace platform {

namespace {

// Floors stacked in one tile (ground, roofs, upper storeys) beyond this are dropped with a warning.
constexpr int kMaxLayersPerTile = 8;
// 14 bits are 16384 tile slots, or 2048 grid tiles at 8 layers each. InitFromTiles shares 22 bits
// between tile and polygon numbers, so at least 8 bits, 256 polygons per tile, remain.
constexpr int kMaxTileBits = 14;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// Bumped whenever the way tiles are built changes, so old caches stop matching.
constexpr uint32_t kBuildVersion = 1;

// Recast area ids: 0 is solid ground nobody walks on; area index i is stored as i + 1.
unsigned char RecastArea(int area) { return area < 0 ? RC_NULL_AREA : static_cast<unsigned char>(area + 1); }

// Passes Recast's errors and warnings to the log and drops its progress messages.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // The text is taken by its given length; a negative length would become a huge size_t,
        // hence the max.
        const std::string_view text(msg, static_cast<size_t>(std::max(len, 0)));
        if (category == RC_LOG_ERROR)
            spdlog::error("nav build: {}", text);
        else if (category == RC_LOG_WARNING)
            spdlog::warn("nav build: {}", text);
    }
};

// Turns the layer's area ids back into area indices and flags (flag bit = area mask bit).
struct MeshProcess final : dtTileCacheMeshProcess {
    // Runs whenever the tile cache builds a tile, also after obstacle changes. A stored id of 3
    // becomes area 2 with flag 4; id 0 gives area -1 and ends with no flags, so no filter made by
    // MakeFilter accepts that polygon.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            const int area = polyAreas[i] - 1;
            if (area >= 0 && area < NavAreas::Count()) {
                polyAreas[i] = static_cast<unsigned char>(area);
                polyFlags[i] = static_cast<unsigned short>(1u << area);
            } else {
                polyAreas[i] = 0;
                polyFlags[i] = 0;
            }
        }
    }
};

// Both the voxeliser and the tile cache take their grid size from here, so the two agree. A 32 m
// tile of 0.25 m cells has 128 cells per side, and 8 is the floor.
int CellsPerTile(const NavBuildSettings& s) {
    return std::max(8, static_cast<int>(std::lround(s.tileSize / s.cellSize)));
}

// The smallest bit count whose power of two holds that many tiles: 48 needs 6 bits (64), 1 needs
// none.
int TileBits(int tiles) {
    int bits = 0;
    while ((1 << bits) < tiles) ++bits;
    return bits;
}

// The key of the cache file. A setting that shapes the tiles has to be added here, or a cache
// built with another value of it would still match.
uint64_t BuildHash(const NavGeometry& g, const NavBuildSettings& s) {
    Fnv1a h;
    h.Add(kBuildVersion);
    h.Add(NavCacheFile::kFormatVersion);
    h.Add(g.ContentHash());
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.tileSize, s.maxEdgeError})
        h.Add(f);
    h.Add(s.maxObstacles);
    return h.value();
}

glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// The tile cache keeps raw pointers to these three, so they live on the heap at a fixed address
// and have to outlast it.
struct NavMesh::Support {
    dtTileCacheAlloc alloc;
    NavTileCompressor compressor;
    MeshProcess process;
};

void NavMesh::Deleters::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void NavMesh::Deleters::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void NavMesh::Deleters::operator()(dtTileCache* p) const { dtFreeTileCache(p); }

// Sums the straight pieces between corners; a path with no corner or just one has length 0.
float NavPath::Length() const {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() { Clear(); }

void NavMesh::ReleaseDetour() {
    // The query and the tile cache point into the mesh; free them first.
    query_.reset();
    tileCache_.reset();
    navMesh_.reset();
    // Goes last because the tile cache was using the allocator, compressor and mesh process held
    // in it.
    support_.reset();
}

// Leaves an empty mesh that can be built again. The two counters are raised, never reset, so that
// anyone who remembers an earlier value notices the change.
void NavMesh::Clear() {
    ReleaseDetour();
    ground_.Clear();
    obstacles_.clear();
    pendingChanges_ = false;
    tilesX_ = tilesZ_ = 0;
    hash_ = 0;
    ++buildId_;
    ++revision_;
}

// Tries the cache first and voxelises only if that gives no usable tiles. Failures come back in
// the report's error text, and finish logs them and fills in the elapsed time on every way out.
NavBuildReport NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                              const std::filesystem::path& cacheDir) {
    const auto start = std::chrono::steady_clock::now();
    NavBuildReport report;
    // The old mesh goes before the new input is checked, so a refused build leaves no mesh rather
    // than a stale one.
    Clear();
    auto finish = [&]() {
        report.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!report.ok) spdlog::error("nav: navigation mesh not built: {}", report.error);
        return report;
    };
    if (std::string bad = settings.Validate(); !bad.empty()) {
        report.error = "bad build settings: " + bad;
        return finish();
    }
    if (geometry.empty()) {
        report.error = "no static geometry was registered";
        return finish();
    }
    settings_ = settings;
    origin_ = geometry.boundsMin();
    const float tileWorld = static_cast<float>(CellsPerTile(settings)) * settings.cellSize;
    const glm::vec3 extent = geometry.boundsMax() - geometry.boundsMin();
    // Part tiles round up: 100 m with 32 m tiles gives 4. The max covers a level with no extent
    // along one axis.
    tilesX_ = std::max(1, static_cast<int>(std::ceil(extent.x / tileWorld)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil(extent.z / tileWorld)));
    // Counts the worst case, every grid tile with all its layers, because InitFromTiles reserves
    // exactly that many.
    if (TileBits(tilesX_ * tilesZ_ * kMaxLayersPerTile) > kMaxTileBits) {
        report.error = fmt::format("level of {:.0f} x {:.0f} m needs {} x {} tiles, more than a mesh holds",
                                   extent.x, extent.z, tilesX_, tilesZ_);
        return finish();
    }
    hash_ = BuildHash(geometry, settings);
    report.contentHash = hash_;

    std::vector<std::vector<unsigned char>> tiles;
    std::string error;
    const std::filesystem::path cachePath =
        cacheDir.empty() ? std::filesystem::path{} : NavCacheFile::PathFor(cacheDir, hash_);
    if (!cachePath.empty()) {
        if (NavCacheFile::Read(cachePath, hash_, tiles, error)) {
            // Tiles from a file pass the same header checks as fresh ones, so a file that reads
            // well can still be turned down here.
            if (InitFromTiles(tiles, error)) {
                report.ok = report.fromCache = true;
                // The cache holds tiles only, so the ground triangles are gathered from the
                // geometry on this path too.
                ground_.Build(geometry, settings.agentMaxSlope);
                report.tiles = static_cast<int>(tiles.size());
                ++revision_;
                return finish();
            }
            // Drops the half-made Detour objects but not the rest: Clear would also wipe the tile
            // counts and hash that the rebuild below still needs.
            ReleaseDetour();
        }
        // A file that does not exist yet is the normal first run and gets no warning. The test
        // depends on the exact wording of that error.
        if (error != "no cache file")
            spdlog::warn("nav: ignoring navigation cache {} ({}); rebuilding it", cachePath.string(), error);
    }
    if (!BuildTiles(geometry, tiles, error) || !InitFromTiles(tiles, error)) {
        Clear();
        report.error = error;
        return finish();
    }
    report.ok = true;
    report.tiles = static_cast<int>(tiles.size());
    ground_.Build(geometry, settings.agentMaxSlope);
    ++revision_;
    if (!cachePath.empty()) {
        // InitFromTiles copied the tile bytes, so they are still whole here. A failed save is only
        // a warning, as the mesh in memory is ready.
        std::vector<std::span<const unsigned char>> spans(tiles.begin(), tiles.end());
        if (!NavCacheFile::Write(cachePath, hash_, spans, error))
            spdlog::warn("nav: navigation cache not saved: {}", error);
    }
    return finish();
}

// Produces one compressed layer per walkable floor of each grid tile. Obstacles play no part, so
// the result depends on geometry and settings alone and can be cached.
bool NavMesh::BuildTiles(const NavGeometry& geometry, std::vector<std::vector<unsigned char>>& tiles,
                         std::string& error) const {
    RecastLog ctx;
    const NavBuildSettings& s = settings_;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding favours the agent's clearance: height and radius go up, climb goes down. With 0.2 m
    // cell height, 1.9 m becomes 10 cells and a 0.5 m climb becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.tileSize = CellsPerTile(s);
    // Each tile is voxelised with a margin of its neighbours' ground. Without it, erosion and the
    // ledge filter would treat the tile's edge as the end of the floor and leave gaps at the
    // seams. A radius of 3 cells gives a margin of 6, so a 64 cell tile is worked on at 76.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;

    const std::vector<float>& verts = geometry.vertices();
    const std::vector<int>& tris = geometry.indices();
    const size_t triCount = geometry.triangleCount();
    // Slope and area per triangle once; each tile then only rasterises the triangles it overlaps.
    std::vector<unsigned char> areas(triCount);
    std::vector<float> triBounds(triCount * 4);  // min x, min z, max x, max z
    const float walkableNormalY = std::cos(glm::radians(s.agentMaxSlope));
    for (size_t t = 0; t < triCount; ++t) {
        const glm::vec3 a = ToVec(&verts[static_cast<size_t>(tris[t * 3]) * 3]);
        const glm::vec3 b = ToVec(&verts[static_cast<size_t>(tris[t * 3 + 1]) * 3]);
        const glm::vec3 c = ToVec(&verts[static_cast<size_t>(tris[t * 3 + 2]) * 3]);
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        const bool walkable = len > 0 && std::fabs(n.y) / len >= walkableNormalY;
        // Steep triangles keep their place with the null area: they are still rasterised, so walls
        // block the ground around them.
        areas[t] = walkable ? RecastArea(geometry.areas()[t]) : RC_NULL_AREA;
        triBounds[t * 4 + 0] = std::min({a.x, b.x, c.x});
        triBounds[t * 4 + 1] = std::min({a.z, b.z, c.z});
        triBounds[t * 4 + 2] = std::max({a.x, b.x, c.x});
        triBounds[t * 4 + 3] = std::max({a.z, b.z, c.z});
    }

    NavTileCompressor compressor;
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    tiles.clear();
    for (int tz = 0; tz < tilesZ_; ++tz) {
        for (int tx = 0; tx < tilesX_; ++tx) {
            cfg.bmin[0] = origin_.x + static_cast<float>(tx) * tileWorld - border;
            cfg.bmin[1] = geometry.boundsMin().y;
            cfg.bmin[2] = origin_.z + static_cast<float>(tz) * tileWorld - border;
            cfg.bmax[0] = origin_.x + static_cast<float>(tx + 1) * tileWorld + border;
            cfg.bmax[1] = geometry.boundsMax().y + s.agentHeight;
            cfg.bmax[2] = origin_.z + static_cast<float>(tz + 1) * tileWorld + border;
            tileTris.clear();
            tileAreas.clear();
            for (size_t t = 0; t < triCount; ++t) {
                const float* b = &triBounds[t * 4];
                // Skips triangles wholly outside the tile and its margin, in x and z. Touching the
                // limit counts as inside.
                if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2])
                    continue;
                tileTris.insert(tileTris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
                tileAreas.push_back(areas[t]);
            }
            if (tileAreas.empty()) continue;

            // Recast objects need their own free functions; binding them here releases all three
            // on the early returns as well.
            std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(),
                                                                           rcFreeHeightField);
            std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(
                rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
            std::unique_ptr<rcHeightfieldLayerSet, void (*)(rcHeightfieldLayerSet*)> layers(
                rcAllocHeightfieldLayerSet(), rcFreeHeightfieldLayerSet);
            const int nv = static_cast<int>(verts.size() / 3);
            const int nt = static_cast<int>(tileAreas.size());
            // The chain stops at the first failure, so the allocations are tested before being
            // dereferenced.
            bool ok = solid && chf && layers &&
                      rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                          cfg.ch) &&
                      rcRasterizeTriangles(&ctx, verts.data(), nv, tileTris.data(), tileAreas.data(), nt,
                                           *solid, cfg.walkableClimb);
            if (ok) {
                // This filter comes first because it makes spans walkable, such as low kerbs. Run
                // after the other two, it could bring back spans they had ruled out for ledges or
                // low ceilings.
                rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
                rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
                rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
                // Erosion pulls the walkable area in by the agent's radius, so paths can treat the
                // agent as a point. Layering then cuts the margin off, which leaves layers of
                // exactly tileSize cells, the size InitFromTiles insists on.
                ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
                     rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
                     rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers);
            }
            if (!ok) {
                error = fmt::format("voxelising tile ({}, {}) failed", tx, tz);
                return false;
            }
            if (layers->nlayers > kMaxLayersPerTile)
                spdlog::warn("nav: tile ({}, {}) has {} stacked floors; only {} are kept", tx, tz,
                             layers->nlayers, kMaxLayersPerTile);
            for (int i = 0; i < std::min(layers->nlayers, kMaxLayersPerTile); ++i) {
                const rcHeightfieldLayer& layer = layers->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                // Detour's tile y is the grid row along world z.
                header.ty = tz;
                header.tlayer = i;
                dtVcopy(header.bmin, layer.bmin);
                dtVcopy(header.bmax, layer.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int size = 0;
                if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                         layer.cons, &data, &size))) {
                    error = fmt::format("compressing tile ({}, {}) layer {} failed", tx, tz, i);
                    return false;
                }
                // The buffer came from Detour's allocator, so it is copied out and returned with
                // dtFree.
                tiles.emplace_back(data, data + size);
                dtFree(data);
            }
        }
    }
    // Ground of null area yields no layers, so a level of walls or steep slopes alone ends here.
    if (tiles.empty()) {
        error = "the static geometry has no walkable ground";
        return false;
    }
    return true;
}

// Sets up tile cache, mesh and query in that order, then loads every layer and builds its
// polygons. On failure it returns with some of these objects made, and Build has to release them.
// The tiles are only read.
bool NavMesh::InitFromTiles(std::vector<std::vector<unsigned char>>& tiles, std::string& error) {
    const NavBuildSettings& s = settings_;
    const int cells = CellsPerTile(s);
    const int maxTiles = tilesX_ * tilesZ_ * kMaxLayersPerTile;
    support_ = std::make_unique<Support>();

    dtTileCacheParams tcp{};
    tcp.orig[0] = origin_.x;
    tcp.orig[1] = origin_.y;
    tcp.orig[2] = origin_.z;
    tcp.cs = s.cellSize;
    tcp.ch = s.cellHeight;
    tcp.width = tcp.height = cells;
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentMaxClimb;
    tcp.maxSimplificationError = s.maxEdgeError;
    tcp.maxTiles = maxTiles;
    tcp.maxObstacles = s.maxObstacles;
    tileCache_.reset(dtAllocTileCache());
    if (!tileCache_ ||
        dtStatusFailed(tileCache_->init(&tcp, &support_->alloc, &support_->compressor, &support_->process))) {
        error = "tile cache could not be set up";
        return false;
    }

    const int tileBits = TileBits(maxTiles);
    dtNavMeshParams np{};
    dtVcopy(np.orig, tcp.orig);
    np.tileWidth = np.tileHeight = static_cast<float>(cells) * s.cellSize;
    // Detour wants powers of two here. 6 grid tiles of 8 layers are 48, so 6 bits: 64 tile slots
    // and 2^16 polygons in each.
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);
    navMesh_.reset(dtAllocNavMesh());
    if (!navMesh_ || dtStatusFailed(navMesh_->init(&np))) {
        error = "navigation mesh could not be set up";
        return false;
    }
    query_.reset(dtAllocNavMeshQuery());
    // 4096 is the query's search node limit; a longer search ends with a partial path.
    if (!query_ || dtStatusFailed(query_->init(navMesh_.get(), 4096))) {
        error = "navigation query could not be set up";
        return false;
    }

    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::vector<unsigned char>& tile = tiles[i];
        dtTileCacheLayerHeader header{};
        if (tile.size() < sizeof(header)) {
            error = fmt::format("tile {} is too short", i);
            return false;
        }
        // Copied out because the bytes in the vector need not be aligned for the header struct.
        std::memcpy(&header, tile.data(), sizeof(header));
        // Tile positions must lie in this level's grid and sizes must equal the current cell
        // count, since the tile cache is set up for those alone. The min and max checks keep the
        // used area inside the layer.
        if (header.magic != DT_TILECACHE_MAGIC || header.version != DT_TILECACHE_VERSION || header.tx < 0 ||
            header.tx >= tilesX_ || header.ty < 0 || header.ty >= tilesZ_ || header.tlayer < 0 ||
            header.tlayer >= kMaxLayersPerTile || header.width != cells || header.height != cells ||
            header.minx > header.maxx || header.maxx >= cells || header.miny > header.maxy ||
            header.maxy >= cells) {
            error = fmt::format("tile {} has a bad header", i);
            return false;
        }
        // The free-data flag below makes the tile cache the owner of this block, which it releases
        // with dtFree; hence dtAlloc and a copy instead of the vector's memory.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        if (!data) {
            error = "out of memory";
            return false;
        }
        std::memcpy(data, tile.data(), tile.size());
        if (dtStatusFailed(tileCache_->addTile(data, static_cast<int>(tile.size()),
                                               DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            // Ownership passes only when addTile succeeds, so a refused block is freed here.
            dtFree(data);
            error = fmt::format("tile {} was refused (a duplicate or a full cache)", i);
            return false;
        }
    }
    // Runs after all layers are in. A grid position without layers is no error and simply gets no
    // polygons.
    for (int tz = 0; tz < tilesZ_; ++tz) {
        for (int tx = 0; tx < tilesX_; ++tx) {
            if (dtStatusFailed(tileCache_->buildNavMeshTilesAt(tx, tz, navMesh_.get()))) {
                error = fmt::format("tile ({}, {}) could not be decoded", tx, tz);
                return false;
            }
        }
    }
    return true;
}

// Queues a box to be cut out of the mesh and returns its handle. The mesh is unchanged until
// Update runs, so several boxes can be added for one round of rebuilding.
NavObstacleId NavMesh::AddBoxObstacle(glm::vec3 centre, glm::vec3 halfExtents, float yawDegrees) {
    if (!tileCache_) {
        spdlog::debug("nav: box obstacle ignored: no navigation mesh");
        return kNoObstacle;
    }
    // One NaN or infinity makes the whole sum non-finite, so a single test covers all six numbers.
    // The extents use a negated comparison, which a NaN also fails.
    if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0) || !std::isfinite(yawDegrees) ||
        !std::isfinite(centre.x + centre.y + centre.z + halfExtents.x + halfExtents.y + halfExtents.z)) {
        spdlog::warn("nav: box obstacle needs finite, positive half extents");
        return kNoObstacle;
    }
    const float c[3] = {centre.x, centre.y, centre.z};
    const float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const float yRadians = glm::radians(yawDegrees);
    dtObstacleRef ref = 0;
    dtStatus status = tileCache_->addBoxObstacle(c, h, yRadians, &ref);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Update();  // the request queue was full: apply it and try again
        status = tileCache_->addBoxObstacle(c, h, yRadians, &ref);
    }
    // Reached when the retry fails as well, or at once when no obstacle slot is free.
    if (dtStatusFailed(status) || ref == 0) {
        spdlog::warn("nav: box obstacle refused (at most {} obstacles)", settings_.maxObstacles);
        return kNoObstacle;
    }
    obstacles_.push_back(ref);
    pendingChanges_ = true;
    return ref;
}

// Queues the removal; the ground opens again at the next Update. Ids that are not in obstacles_
// return false, which covers a second removal and ids from before a Clear.
bool NavMesh::RemoveObstacle(NavObstacleId id) {
    auto it = std::find(obstacles_.begin(), obstacles_.end(), id);
    if (!tileCache_ || id == kNoObstacle || it == obstacles_.end()) return false;
    dtStatus status = tileCache_->removeObstacle(id);
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        // Makes room in the full request queue. The iterator stays valid because Update does not
        // touch obstacles_.
        Update();
        status = tileCache_->removeObstacle(id);
    }
    if (dtStatusFailed(status)) return false;
    obstacles_.erase(it);
    pendingChanges_ = true;
    return true;
}

// Applies queued obstacle changes and returns true if there were some. Raising the revision tells
// holders of paths that the polygons may have changed.
bool NavMesh::Update() {
    if (!tileCache_ || !pendingChanges_) return false;
    // Every queued change is applied now, so a path planned after this call sees it.
    bool upToDate = false;
    // One call rebuilds at most one tile, so it repeats until the cache reports itself up to date;
    // the guard bounds the loop.
    for (int guard = 0; guard < 1024 && !upToDate; ++guard) {
        if (dtStatusFailed(tileCache_->update(0, navMesh_.get(), &upToDate))) {
            spdlog::error("nav: rebuilding tiles around an obstacle failed");
            break;
        }
    }
    pendingChanges_ = false;
    ++revision_;
    return true;
}

// A polygon passes when its flag is among the include bits, so a mask of 0 matches nothing.
// Polygon flags are 16 bits wide, hence the cut. Costs make the path search prefer cheap areas
// over short ones.
void NavMesh::MakeFilter(uint32_t areaMask, dtQueryFilter& filter) {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    filter.setExcludeFlags(0);
    for (int i = 0; i < NavAreas::Count(); ++i) filter.setAreaCost(i, NavAreas::Cost(i));
}

// Finds the nearest point on a polygon of the allowed areas, then settles it on the real ground. A
// distance that is zero, negative or NaN finds nothing.
std::optional<NavMeshHit> NavMesh::SamplePosition(glm::vec3 point, float maxDistance,
                                                  uint32_t areaMask) const {
    if (!query_ || !(maxDistance > 0) || !std::isfinite(point.x + point.y + point.z)) return std::nullopt;
    dtQueryFilter filter;
    MakeFilter(areaMask, filter);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when the box holds no polygon, so both are
    // tested.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, extents, &filter, &ref, nearest)) || ref == 0)
        return std::nullopt;
    NavMeshHit hit;
    hit.position = OnGround(ToVec(nearest));
    hit.distance = glm::distance(hit.position, point);
    // The search volume is a box, whose corners reach further than its half width: with 1 m a
    // point up to 1.73 m away could be found.
    if (hit.distance > maxDistance) return std::nullopt;
    unsigned char area = 0;
    navMesh_->getPolyArea(ref, &area);
    hit.area = area;
    hit.hit = true;
    return hit;
}

// Walks a straight line over the mesh surface until it meets an edge it may not cross. Distance
// and direction start from the snapped point, not from the raw one.
NavMeshHit NavMesh::Raycast(glm::vec3 from, glm::vec3 to, uint32_t areaMask) const {
    NavMeshHit result;
    result.position = from;
    result.hit = true;  // a ray that cannot start on the mesh is stopped where it is
    if (!query_) return result;
    dtQueryFilter filter;
    MakeFilter(areaMask, filter);
    const float extents[3] = {kQueryHalfWidth, kQueryHalfHeight, kQueryHalfWidth};
    dtPolyRef startRef = 0;
    float start[3];
    if (dtStatusFailed(query_->findNearestPoly(&from.x, extents, &filter, &startRef, start)) || startRef == 0)
        return result;
    float t = 0;
    float normal[3] = {0, 0, 0};
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(
            query_->raycast(startRef, start, &to.x, &filter, &t, normal, path, &count, kMaxPathPolys))) {
        result.position = ToVec(start);
        return result;
    }
    const glm::vec3 s = ToVec(start);
    // Detour leaves t at FLT_MAX when the ray reaches its target. Otherwise t is the fraction
    // covered: 0.3 of a 10 m ray stops at 3 m.
    result.hit = t <= 1.0f;
    result.position = result.hit ? s + (to - s) * t : to;
    result.normal = result.hit ? ToVec(normal) : glm::vec3(0.0f);
    if (count > 0) {
        float h = 0;
        // The ray ignores height, so y is read from the last polygon it crossed and then refined
        // by OnGround. If the polygon has no height there, the interpolated y stays.
        if (dtStatusSucceed(query_->getPolyHeight(path[count - 1], &result.position.x, &h)))
            result.position.y = h;
        result.position = OnGround(result.position);
        unsigned char area = 0;
        navMesh_->getPolyArea(path[count - 1], &area);
        result.area = area;
    }
    result.distance = glm::distance(s, result.position);
    return result;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and pulls it tight into
// corners. An end that is off the mesh returns the path without corners.
NavPath NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to, uint32_t areaMask) const {
    NavPath path;
    if (!query_) return path;
    dtQueryFilter filter;
    MakeFilter(areaMask, filter);
    const float extents[3] = {kQueryHalfWidth, kQueryHalfHeight, kQueryHalfWidth};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    if (dtStatusFailed(query_->findNearestPoly(&from.x, extents, &filter, &startRef, start)) ||
        startRef == 0 || dtStatusFailed(query_->findNearestPoly(&to.x, extents, &filter, &endRef, end)) ||
        endRef == 0)
        return path;
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, start, end, &filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return path;
    // An unreachable target still yields a route to the polygon the search found closest to it, so
    // comparing the last polygon with the wanted one shows it.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    // The end has to lie on the last polygon of the chain, so it is moved to that polygon's
    // nearest point before the corners are computed.
    if (partial) query_->closestPointOnPoly(polys[count - 1], end, end, nullptr);
    std::vector<float> verts(kMaxCorners * 3);
    int corners = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, polys.data(), count, verts.data(), nullptr,
                                                nullptr, &corners, kMaxCorners)))
        return path;
    for (int i = 0; i < corners; ++i)
        path.corners.push_back(OnGround(ToVec(&verts[static_cast<size_t>(i) * 3])));
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

glm::vec3 NavMesh::OnGround(glm::vec3 p) const {
    // Voxel tops sit up to a cell above the ground; allow a little more for slopes between samples.
    const float tolerance = settings_.cellHeight * 2 + 0.05f;
    // Only y changes. Where no ground triangle is close enough, the mesh height stands.
    if (std::optional<float> y = ground_.HeightAt(p, tolerance)) p.y = *y;
    return p;
}

// Gives each detail triangle as three line pairs, six points, so an edge shared by two triangles
// appears twice.
std::vector<glm::vec3> NavMesh::DebugTriangleLines() const {
    std::vector<glm::vec3> lines;
    if (!navMesh_) return lines;
    const dtNavMesh& mesh = *navMesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh links are not surfaces and have no detail triangles to read.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            auto vertex = [&](unsigned char k) {
                // Detail indices first count through the polygon's own corners, then through the
                // extra height vertices. In a polygon of 4 corners, index 5 is its second extra
                // vertex.
                const float* v = k < poly.vertCount
                                     ? &tile->verts[poly.verts[k] * 3]
                                     : &tile->detailVerts[(detail.vertBase + k - poly.vertCount) * 3];
                return ToVec(v);
            };
            for (int j = 0; j < detail.triCount; ++j) {
                // Each entry is four bytes, three vertex indices and one of edge flags, hence the
                // stride of 4.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + static_cast<unsigned>(j)) * 4];
                for (int e = 0; e < 3; ++e) {
                    lines.push_back(vertex(tri[e]));
                    lines.push_back(vertex(tri[(e + 1) % 3]));
                }
            }
        }
    }
    return lines;
}

// Counted afresh on each call, as obstacles change the number. Unused tile slots have no header
// and are passed over.
int NavMesh::polygonCount() const {
    int n = 0;
    if (!navMesh_) return n;
    const dtNavMesh& mesh = *navMesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

}  // namespace platform
