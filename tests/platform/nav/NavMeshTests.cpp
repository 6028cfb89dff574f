/*
 * Builds nav meshes from small levels of boxes and triangles and checks the answers to path,
 * sample and ray queries against distances worked out from the level's sizes. A test first builds
 * a NavGeometry, hands it to Build, and queries only once the report is ok. Obstacles are added or
 * removed on a built mesh and followed by Update before the next query. Tolerances are wide where
 * the mesh's outline matters and a millimetre where the exact ground height does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "platform/nav/NavMesh.h"
#include "tests/platform/nav/NavTestLevels.h"

using platform::NavAreas;
using platform::NavBuildSettings;
using platform::NavGeometry;
using platform::NavMesh;
using platform::NavPathStatus;

namespace {

// Ground the agent may stand on next to the wall of WallLevel: the wall's half thickness plus the
// agent radius.
constexpr float kWallClearance = 0.25f + 0.4f;

// Distance seen from above. Height is left out so that the ends of a path can be compared with the
// requested points apart from any height error.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// Matches the half extents of the wall in WallLevel. The comparisons are strict, so a point
// exactly on a face counts as outside, and height is ignored.
bool InsideWallFootprint(glm::vec3 p) { return std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.25f; }

}  // namespace

TEST(NavMesh, PathGoesRoundTheWallAndIsLongerThanTheStraightLine) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(navtest::WallLevel()).ok);
    const glm::vec3 a{0, 0, -5};
    const glm::vec3 b{0, 0, 5};
    const platform::NavPath path = mesh.CalculatePath(a, b);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Flat(path.corners.front(), a), 0.05f);
    EXPECT_LT(Flat(path.corners.back(), b), 0.05f);
    EXPECT_NEAR(path.corners.back().y, b.y, 0.15f);
    // Round either end of the wall: at least the two legs to a point beside its end.
    const float minimum = 2 * std::sqrt(6.4f * 6.4f + 5 * 5);
    // The wall's half length of 6 plus the 0.4 agent radius gives 6.4 across and 5 along, so each
    // leg is about 8.12 m and the minimum 16.24 m, against 10 m straight through the wall.
    EXPECT_GT(path.Length(), minimum - 0.1f);
    EXPECT_LT(path.Length(), minimum + 1.0f);
    // The corners could all lie outside the wall while a leg between two of them cuts through it,
    // so each leg is sampled at every twentieth of its length.
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
            EXPECT_FALSE(InsideWallFootprint(glm::mix(path.corners[i - 1], path.corners[i], t)));
}

TEST(NavMesh, SamplePositionFindsTheNearestGroundOfTheMask) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(navtest::CoverLevel()).ok);
    const uint32_t walk = NavAreas::Mask("Walkable");
    const uint32_t cover = NavAreas::Mask("Cover");
    struct Case {
        const char* what;
        glm::vec3 point;
        float maxDistance;
        uint32_t mask;
        bool found;
        int area;
    };
    for (const Case& c : {
             Case{"walkable ground, any area",
                  {-5, 0.5f, 0},
                  1,
                  NavAreas::kAllAreas,
                  true,
                  NavAreas::kWalkable},
             Case{"cover ground, any area", {5, 0.5f, 0}, 1, NavAreas::kAllAreas, true, NavAreas::kCover},
             Case{"cover ground, cover only", {5, 0.5f, 0}, 1, cover, true, NavAreas::kCover},
             Case{"cover ground, walkable only", {5, 0.5f, 0}, 1, walk, false, 0},
             Case{"walkable ground, cover only", {-5, 0.5f, 0}, 1, cover, false, 0},
             Case{"walkable ground, cover within reach", {-0.5f, 0, 0}, 2, cover, true, NavAreas::kCover},
             Case{"high above the ground", {-5, 3, 0}, 1, NavAreas::kAllAreas, false, 0},
             Case{"no radius", {-5, 0, 0}, 0, NavAreas::kAllAreas, false, 0},
             Case{"no areas", {-5, 0, 0}, 1, 0, false, 0},
         }) {
        SCOPED_TRACE(c.what);
        const std::optional<platform::NavMeshHit> hit = mesh.SamplePosition(c.point, c.maxDistance, c.mask);
        // Must come before the hit is read. Cases that expect nothing leave through the continue
        // below.
        ASSERT_EQ(hit.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(hit->area, c.area);
        EXPECT_NEAR(hit->position.y, 0.0f, 0.15f);
        EXPECT_LE(hit->distance, c.maxDistance);
        // The distance is measured in three dimensions from the query point, so a point 0.5 m
        // above the ground is about 0.5 m from its hit even when it lies straight over it.
        EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.point), 1e-4f);
        // The two areas meet at x = 0, and 0.3 m of leeway is left for where the mesh puts that
        // border. The query at x = -0.5 for cover only must therefore move across to the cover
        // side.
        if (c.area == NavAreas::kCover)
            EXPECT_GT(hit->position.x, -0.3f);
        else
            EXPECT_LT(hit->position.x, 0.3f);
    }
}

TEST(NavMesh, AreaMaskDecidesWhetherAPathMayCrossCover) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(navtest::CoverLevel()).ok);
    EXPECT_EQ(mesh.CalculatePath({-5, 0, 0}, {5, 0, 0}).status, NavPathStatus::Complete);
    // Both ends lie at x = -5 on walkable ground, so a route exists without touching cover and the
    // narrower mask must not get in its way.
    const platform::NavPath walkOnly = mesh.CalculatePath({-5, 0, 0}, {-5, 0, 5}, NavAreas::Mask("Walkable"));
    EXPECT_EQ(walkOnly.status, NavPathStatus::Complete);
    // The end lies on cover ground the mask forbids: no such path.
    EXPECT_EQ(mesh.CalculatePath({-5, 0, 0}, {5, 0, 0}, NavAreas::Mask("Walkable")).status,
              NavPathStatus::Invalid);
}

TEST(NavMesh, PathToAnotherIslandIsPartialAndEndsOnTheNearEdge) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(navtest::IslandLevel()).ok);
    const platform::NavPath path = mesh.CalculatePath({-7, 0, 0}, {7, 0, 0});
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    // The left floor ends at x = -2 and the agent radius keeps the mesh about 0.4 m short of that,
    // near x = -2.4.
    EXPECT_LT(path.corners.back().x, -1.5f);
    EXPECT_GT(path.corners.back().x, -2.5f);
    // Here the end is 40 m above the floor with no ground near it, which gives Invalid. Partial is
    // for an end that is on the mesh but cannot be reached.
    EXPECT_EQ(mesh.CalculatePath({-7, 0, 0}, {-7, 40, 0}).status, NavPathStatus::Invalid);
}

TEST(NavMesh, RaycastStopsAtTheWallAndRunsFreeBesideIt) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(navtest::WallLevel()).ok);
    const platform::NavMeshHit blocked = mesh.Raycast({0, 0, -5}, {0, 0, 5});
    EXPECT_TRUE(blocked.hit);
    // The ray stops at the edge of the mesh and not at the wall's face: 0.25 + 0.4 puts the hit
    // near z = -0.65, after about 4.35 m of the 10. The normal points back towards the start.
    EXPECT_NEAR(blocked.position.z, -kWallClearance, 0.25f);
    EXPECT_NEAR(blocked.distance, 5 - kWallClearance, 0.25f);
    EXPECT_NEAR(blocked.normal.z, -1.0f, 0.05f);
    EXPECT_NEAR(blocked.position.y, 0.0f, 0.15f);

    // This ray runs parallel to the wall. With nothing in the way, the result holds the ray's end
    // and its full length.
    const platform::NavMeshHit free = mesh.Raycast({-5, 0, -5}, {5, 0, -5});
    EXPECT_FALSE(free.hit);
    EXPECT_NEAR(free.position.x, 5.0f, 1e-3f);
    EXPECT_NEAR(free.distance, 10.0f, 0.05f);
}

TEST(NavMesh, CarvedObstacleReroutesAndRemovingItRestoresTheRoute) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(navtest::WallLevel()).ok);
    const glm::vec3 a{3, 0, -5};
    const glm::vec3 b{3, 0, 5};
    // The smallest x among the corners tells which end of the wall the route takes. Both ends of
    // the path are at x = 3, so a route past x = 6 stays at 3 or above, while the other way round
    // must go below -6. The path is computed anew on each call, so it shows the mesh as it is
    // then.
    auto minX = [&]() {
        float x = 1e9f;
        for (glm::vec3 c : mesh.CalculatePath(a, b).corners) x = std::min(x, c.x);
        return x;
    };
    EXPECT_GT(minX(), 2.9f);  // through the gap beyond x = 6
    const uint32_t before = mesh.revision();
    // A 90-degree turned crate, long along z, plugs the gap between the wall's end and the floor's edge.
    const platform::NavObstacleId crate = mesh.AddBoxObstacle({8, 1, 0}, {0.5f, 1, 2.5f}, 90);
    // After the turn the 2.5 m half extent lies along x, so the crate covers x = 5.5 to 10.5,
    // overlapping both the wall's end at 6 and the floor's edge at 10.
    ASSERT_NE(crate, platform::kNoObstacle);
    EXPECT_TRUE(mesh.Update());
    EXPECT_GT(mesh.revision(), before);
    EXPECT_LT(minX(), -6.0f);  // round the other end
    EXPECT_EQ(mesh.CalculatePath(a, b).status, NavPathStatus::Complete);
    EXPECT_TRUE(mesh.RemoveObstacle(crate));
    // An id is spent once its obstacle is removed, so removing it again reports false.
    EXPECT_FALSE(mesh.RemoveObstacle(crate));
    EXPECT_TRUE(mesh.Update());
    EXPECT_GT(minX(), 2.9f);
    EXPECT_FALSE(mesh.Update());  // nothing left to apply
}

TEST(NavMesh, TurnedObstacleCarvesAlongItsYaw) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(navtest::WallLevel()).ok);
    // A 6 m x 0.6 m slab whose long side turns with yaw the way an object's right hand does.
    const glm::vec3 centre{-5.5f, 0, -5};
    // Yaw 0 gives +x and yaw 90 gives -z.
    auto along = [](float yawDegrees) {
        const float r = glm::radians(yawDegrees);
        return glm::vec3{std::cos(r), 0, -std::sin(r)};
    };
    // A slab turned the wrong way would look the same at 0 and 90 degrees. Only the two 45-degree
    // cases tell the directions apart.
    for (float yaw : {0.0f, 45.0f, -45.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        const glm::vec3 blocked = centre + 2.0f * along(yaw);
        // A quarter turn from the long side, 2 m out is well clear of the slab, whose half
        // thickness is 0.3 m.
        const glm::vec3 open = centre + 2.0f * along(yaw + 90);
        const platform::NavObstacleId id =
            mesh.AddBoxObstacle(centre + glm::vec3{0, 1, 0}, {3, 1, 0.3f}, yaw);
        ASSERT_NE(id, platform::kNoObstacle);
        mesh.Update();
        // The point is inside the slab, 0.3 m from its long faces, so a search of 0.2 m cannot
        // reach open ground beside it.
        EXPECT_FALSE(mesh.SamplePosition(blocked, 0.2f).has_value());
        EXPECT_TRUE(mesh.SamplePosition(open, 0.2f).has_value());
        // Each yaw starts from bare floor again, which the last check of the loop confirms.
        EXPECT_TRUE(mesh.RemoveObstacle(id));
        mesh.Update();
        EXPECT_TRUE(mesh.SamplePosition(blocked, 0.2f).has_value());
    }
}

TEST(NavMesh, LevelsSpanningManyTilesJoinAtTheSeams) {
    NavGeometry g;
    navtest::AddFloor(g, 50);  // 100 m: four tiles of 32 m a side
    NavMesh mesh;
    const platform::NavBuildReport report = mesh.Build(g);
    ASSERT_TRUE(report.ok);
    // 100 / 32 is 3.125, rounded up to 4 tiles a side, and 4 x 4 is 16.
    EXPECT_EQ(report.tiles, 16);
    const platform::NavPath path = mesh.CalculatePath({-45, 0, -45}, {45, 0, 45});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The straight diagonal is about 127.3 m. A seam that failed to join, or forced a detour,
    // would break the status or the length.
    EXPECT_NEAR(path.Length(), std::sqrt(2.0f) * 90, 0.5f);
}

TEST(NavMesh, HeightsComeFromTheLevelsGroundNotTheVoxels) {
    // Platforms of heights that fall on, between and near voxel boundaries, and a 20-degree ramp.
    const float heights[] = {0.0f, 0.37f, 1.0f, 1.55f, 2.04f};
    NavGeometry g;
    // Each box reaches from y = -1 up to its height: for 1.55 the centre is 0.275 and the half
    // height 1.275, so the top is at 1.55. Spacing of 6 m leaves 2 m gaps between the platforms.
    for (int i = 0; i < 5; ++i)
        g.AddBox({static_cast<float>(i) * 6, heights[i] / 2 - 0.5f, 0}, {2, heights[i] / 2 + 0.5f, 2});
    const float slope = glm::radians(20.0f);
    const std::vector<glm::vec3> ramp = {{-2, 0, 10},
                                         {2, 0, 10},
                                         {2, 8 * std::tan(slope), 18},
                                         {-2, 0, 10},
                                         {2, 8 * std::tan(slope), 18},
                                         {-2, 8 * std::tan(slope), 18}};
    ASSERT_TRUE(g.AddTriangles(ramp));
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g).ok);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(heights[i]);
        const auto hit = mesh.SamplePosition({static_cast<float>(i) * 6, heights[i] + 0.3f, 0.5f}, 1);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->position.y, heights[i], 1e-3f);
    }
    for (float z : {12.0f, 14.0f, 16.0f}) {
        SCOPED_TRACE(z);
        const auto hit = mesh.SamplePosition({0, (z - 10) * std::tan(slope) + 0.2f, z}, 1);
        ASSERT_TRUE(hit.has_value());
        // The height must be the one straight below the query. The closest point on the slope to a
        // query 0.2 m above it would be about 0.02 m higher, which is outside this tolerance.
        EXPECT_NEAR(hit->position.y, (z - 10) * std::tan(slope), 1e-3f);
    }
}

TEST(NavMesh, StackedFloorsAreBothWalkableAndJoinedByTheRamp) {
    // A 0.2 m deck 3 m up over open ground, reached by a ramp from the ground beside it.
    NavGeometry g;
    navtest::AddFloor(g);
    g.AddBox({-4, 2.9f, 0}, {4, 0.1f, 4});
    const std::vector<glm::vec3> ramp = {{0, 3, -1.5f}, {0, 3, 1.5f}, {8, 0, 1.5f},
                                         {0, 3, -1.5f}, {8, 0, 1.5f}, {8, 0, -1.5f}};
    // These triangles are wound the opposite way from the ramp in the height test, and both ramps
    // must be walkable, so winding must not decide what counts as ground.
    ASSERT_TRUE(g.AddTriangles(ramp));
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g).ok);
    // The deck's top is at y = 3. A reach of 1 m from y = 0.3 finds only the ground and from y =
    // 3.3 only the deck, so neither query can pick the wrong floor.
    const auto under = mesh.SamplePosition({-4, 0.3f, 0}, 1);
    const auto over = mesh.SamplePosition({-4, 3.3f, 0}, 1);
    ASSERT_TRUE(under.has_value());
    ASSERT_TRUE(over.has_value());
    EXPECT_NEAR(under->position.y, 0.0f, 1e-3f);
    EXPECT_NEAR(over->position.y, 3.0f, 1e-3f);
    // Both points share x = -4 and z = 0 and differ only in height, so the length comes entirely
    // from going out to the ramp's foot at x = 8 and coming back.
    const platform::NavPath up = mesh.CalculatePath(under->position, over->position);
    ASSERT_EQ(up.status, NavPathStatus::Complete);
    EXPECT_NEAR(up.corners.back().y, 3.0f, 0.01f);
    // Out from under the deck, round to the foot of the ramp, up it and back along the deck.
    EXPECT_GT(up.Length(), 2 * 8.0f);
}

TEST(NavMesh, DebugLinesTraceTheGroundTriangles) {
    NavMesh mesh;
    EXPECT_TRUE(mesh.DebugTriangleLines().empty());
    ASSERT_TRUE(mesh.Build(navtest::WallLevel()).ok);
    const std::vector<glm::vec3> lines = mesh.DebugTriangleLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size() % 6, 0u);  // three edges of two points per triangle
    // A polygon gives at least one triangle, which is six points, and may give more.
    EXPECT_GE(lines.size(), static_cast<size_t>(mesh.polygonCount()) * 6);
    for (glm::vec3 p : lines) {
        EXPECT_NEAR(p.y, 0.0f, 0.15f);
        EXPECT_LE(std::fabs(p.x), 10.0f);
        EXPECT_LE(std::fabs(p.z), 10.0f);
        EXPECT_FALSE(InsideWallFootprint(p));
    }
}

TEST(NavMesh, BadBuildsFailWithAReasonAndLeaveNoMesh) {
    NavGeometry wallOnly;
    // The top of this wall is 0.1 m wide, which leaves no standing room for an agent with a 0.4 m
    // radius.
    wallOnly.AddBox({0, 1.5f, 0}, {6, 1.5f, 0.05f});
    NavBuildSettings noCells;
    noCells.cellSize = 0;
    NavBuildSettings hugeTiles;
    hugeTiles.tileSize = 200;
    struct Case {
        const char* what;
        NavGeometry geometry;
        NavBuildSettings settings;
        const char* reason;
    };
    for (const Case& c : {Case{"nothing registered", NavGeometry{}, NavBuildSettings{}, "no static geometry"},
                          Case{"no ground", wallOnly, NavBuildSettings{}, "no walkable ground"},
                          Case{"cell size zero", navtest::WallLevel(), noCells, "cellSize"},
                          Case{"too many cells per tile", navtest::WallLevel(), hugeTiles, "tileSize"}}) {
        SCOPED_TRACE(c.what);
        NavMesh mesh;
        // A good mesh is built first, so the failed build has to discard it. The queries below
        // would succeed on the old mesh if it were kept.
        ASSERT_TRUE(mesh.Build(navtest::WallLevel()).ok);
        const platform::NavBuildReport report = mesh.Build(c.geometry, c.settings);
        EXPECT_FALSE(report.ok);
        // The error only has to contain the reason, so its wording may change around that part.
        EXPECT_NE(report.error.find(c.reason), std::string::npos) << report.error;
        EXPECT_FALSE(mesh.ready());
        EXPECT_FALSE(mesh.SamplePosition({0, 0, -5}, 1).has_value());
        EXPECT_EQ(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}).status, NavPathStatus::Invalid);
        // Without a mesh a ray counts as blocked, so a caller does not take the missing mesh for a
        // clear way.
        EXPECT_TRUE(mesh.Raycast({0, 0, -5}, {0, 0, 5}).hit);
        EXPECT_EQ(mesh.AddBoxObstacle({0, 0, 0}, {1, 1, 1}), platform::kNoObstacle);
    }
}
