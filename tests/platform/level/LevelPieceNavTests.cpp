// What a placed piece gives the navigation mesh: walkable tops, solid obstacles, and the Cover band.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "LevelTestWorld.h"
#include "platform/level/LevelHinge.h"
#include "platform/level/LevelPiece.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavSystem.h"

using namespace platform;

namespace {

// Counts triangles per area, given one area entry per triangle. An area that does not occur has no
// key at all, so a piece that gives nothing compares equal to an empty map. The int8_t is widened
// to int to match the keys of the expected maps.
std::map<int, size_t> TrianglesByArea(const NavGeometry& g) {
    std::map<int, size_t> out;
    for (int8_t a : g.areas()) ++out[a];
    return out;
}

struct Extent {
    // The box starts inside out, so the first point passed to Grow sets both corners. Without any
    // point it stays inverted, which is why the test checks for an empty band first.
    glm::vec3 min{1e9f}, max{-1e9f};
    void Grow(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

}  // namespace

TEST(LevelPiece, GivesTheNavSystemItsPartsUnderTheirArea) {
    const size_t box = 12;  // triangles of a plain box
    struct Case {
        PartNav nav;
        std::map<int, size_t> expected;
    };
    // A 2.4 m wall is long, so its cover band runs along its two long sides only: two quads.
    for (const Case& c : {Case{PartNav::None, {}}, Case{PartNav::Walkable, {{NavAreas::kWalkable, box}}},
                          Case{PartNav::NotWalkable, {{NavAreas::kNotWalkable, box}}},
                          Case{PartNav::Cover, {{NavAreas::kNotWalkable, box}, {NavAreas::kCover, 4}}}}) {
        SCOPED_TRACE(static_cast<int>(c.nav));
        LevelTestWorld w;
        LevelPiece& piece = w.Place({BoxPart({0, 0.5f, 0}, {2.4f, 1, 0.4f}, c.nav)});
        // Whole maps are compared, so a triangle under an unexpected area fails too. For Cover the
        // total is 12 box triangles plus two quads of two, 16 in all.
        EXPECT_EQ(TrianglesByArea(w.nav->staticGeometry()), c.expected);
        size_t fromPiece = 0;
        // The shares hold plain vertices without an index, three to a triangle. Their sum must
        // match what the nav system took in when the piece was placed.
        for (const LevelPiece::NavShare& s : piece.NavTriangles()) fromPiece += s.triangles.size() / 3;
        EXPECT_EQ(fromPiece, w.nav->staticGeometry().triangleCount());
    }
}

TEST(LevelPiece, CoverBandLiesOnTheGroundBesideTheWallWhereverThePieceStands) {
    // A wall 2.4 m along its own X, turned 90 degrees: its long sides face world +X and -X.
    LevelTestWorld w;
    // The turn puts the 2.4 m length along world Z and the 0.4 m thickness along X. The band
    // should then span x from 8.8 to 11.2 and z from 3.8 to 6.2.
    LevelPiece& piece = w.Place({BoxPart({0, 0.5f, 0}, {2.4f, 1, 0.4f}, PartNav::Cover)}, {10, 0, 5}, 90);
    // Set here so that the distances below do not hang on the default depth.
    piece.coverDepth = 1.0f;
    std::vector<glm::vec3> band;
    for (const LevelPiece::NavShare& s : piece.NavTriangles())
        if (s.area == NavAreas::kCover) band = s.triangles;
    ASSERT_FALSE(band.empty());
    Extent e;
    for (const glm::vec3& p : band) e.Grow(p);
    EXPECT_NEAR(e.min.x, 10 - 0.2f - 1.0f, 1e-4f);
    EXPECT_NEAR(e.max.x, 10 + 0.2f + 1.0f, 1e-4f);
    EXPECT_NEAR(e.min.z, 5 - 1.2f, 1e-4f);
    EXPECT_NEAR(e.max.z, 5 + 1.2f, 1e-4f);
    for (const glm::vec3& p : band) {
        EXPECT_NEAR(p.y, 0.02f, 1e-4f) << "the band sits just above the ground the wall stands on";
        // The extent alone would also fit a single sheet running under the wall. This asks that
        // every vertex be at least half the thickness, 0.2, from the centre line; the small
        // tolerance admits the inner edge itself.
        EXPECT_FALSE(std::abs(p.x - 10) < 0.2f - 1e-4f) << "nothing of the band lies under the wall";
    }
}

TEST(LevelPiece, CoverBandGoesAllRoundASquarePart) {
    LevelTestWorld w;
    LevelPiece& crate = w.Place({BoxPart({0, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, PartNav::Cover)});
    size_t quads = 0;
    // Six vertices make one quad of two triangles, so four sides give 24 vertices.
    for (const LevelPiece::NavShare& s : crate.NavTriangles())
        if (s.area == NavAreas::kCover) quads = s.triangles.size() / 6;
    EXPECT_EQ(quads, 4u);
}

TEST(LevelPiece, BuiltMeshMarksTheGroundBesideCoverAsCoverAndOpenGroundAsWalkable) {
    LevelTestWorld w;
    w.Floor();
    w.PlaceTemplate("kit/CoverLow", {0, 0, 0});
    w.PlaceTemplate("kit/Crate", {8, 0, 0});
    // Pieces hand over their geometry when placed, so the floor, wall and crate must all stand
    // before the mesh is built.
    ASSERT_TRUE(w.nav->Build().ok);
    struct Case {
        glm::vec3 point;
        int area;
    };
    // The low wall is 0.6 m deep at its base; agents keep 0.4 m from it, the band is 1 m wide.
    for (const Case& c : {Case{{0, 0, -0.9f}, NavAreas::kCover}, Case{{0.5f, 0, 0.9f}, NavAreas::kCover},
                          Case{{8, 0, 1.2f}, NavAreas::kCover}, Case{{9.2f, 0, 0}, NavAreas::kCover},
                          Case{{0, 0, -4}, NavAreas::kWalkable}, Case{{4, 0, 4}, NavAreas::kWalkable}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.z);
        // Beside the low wall, agents' clearance ends at 0.3 + 0.4 = 0.7 m from its middle and the
        // band at 0.3 + 1 = 1.3 m. The points at 0.9 lie between the two, on ground that is both
        // reachable and marked.
        auto hit = w.nav->SamplePosition(c.point, 0.3f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->area, c.area);
    }
    // The wall and crate tops are not ground anyone walks on.
    EXPECT_FALSE(w.nav->SamplePosition({0, 1.0f, 0}, 0.3f).has_value());
    EXPECT_FALSE(w.nav->SamplePosition({8, 1.2f, 0}, 0.3f).has_value());
}

TEST(LevelHinge, AShutGateTakesItsOpeningOutOfTheNavMesh) {
    LevelTestWorld w;
    w.Floor();
    GameObject* gate = w.PlaceTemplate("kit/Gate", {0, 0, 0});
    ASSERT_NE(gate, nullptr);
    // There is no direct Build in this test: after this notice the nav system must be ready by
    // itself.
    w.world.NotifySceneLoaded();
    ASSERT_TRUE(w.nav->ready());
    const glm::vec3 outside(0, 0, -3), inside(0, 0, 4);
    // The path is worked out anew on each call, so the same check can be made before and after the
    // leaves move.
    auto through = [&] { return w.nav->CalculatePath(outside, inside).Length(); };
    w.Run(0.2f);
    // The two points are 7 m apart in a straight line, so 7.5 leaves no room for a detour.
    EXPECT_LT(through(), 7.5f) << "open: straight through";
    for (LevelHinge* leaf : gate->GetComponentsInChildren<LevelHinge>()) leaf->Close();
    // Long enough for the leaves to finish their swing and for the nav mesh to follow.
    w.Run(2.5f);
    EXPECT_GT(through(), 10.0f) << "shut: round the pillars, over 4 m to either side";
    for (LevelHinge* leaf : gate->GetComponentsInChildren<LevelHinge>()) leaf->Open();
    w.Run(2.5f);
    EXPECT_LT(through(), 7.5f);
}
