/*
 * Checks the lookup between area names, indices and masks, and the triangle store that nav meshes
 * are built from. The store tests fill a fresh NavGeometry and watch it through its triangle
 * count, its emptiness, its bounds and its content hash. The hash stands in for comparing the
 * whole content, so it must stay put when input is refused and change when a position, a yaw or an
 * area does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavGeometry.h"

using platform::NavAreas;
using platform::NavGeometry;

TEST(NavAreas, NamesMapToIndicesAndMasks) {
    struct Case {
        const char* name;
        bool known;
        int index;
        uint32_t mask;
    };
    for (const Case& c :
         {Case{"Walkable", true, NavAreas::kWalkable, 1u}, Case{"Cover", true, NavAreas::kCover, 2u},
          Case{"Not Walkable", true, NavAreas::kNotWalkable, 0u}, Case{"cover", false, 0, 0u},
          Case{"", false, 0, 0u}}) {
        SCOPED_TRACE(c.name);
        auto index = NavAreas::Find(c.name);
        // Ends the test on a mismatch, because *index below may only be read when there is a
        // value.
        ASSERT_EQ(index.has_value(), c.known);
        if (c.known) {
            EXPECT_EQ(*index, c.index);
            EXPECT_EQ(NavAreas::Name(c.index), c.name);
        }
        // "Not Walkable" is a known name with mask 0, the same mask an unknown name gets, so only
        // Find tells the two apart.
        EXPECT_EQ(NavAreas::Mask(c.name), c.mask);
    }
    EXPECT_EQ(NavAreas::Mask({"Walkable", "Cover"}), 3u);
    // An unknown name adds no bit and leaves the bits of the known names alone.
    EXPECT_EQ(NavAreas::Mask({"Walkable", "Nonsense"}), 1u);
}

TEST(NavGeometry, BadInputIsRefusedWholeAndLeavesTheGeometryAsItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<glm::vec3> corners;
        int area;
    };
    const std::vector<Case> cases = {
        {"two corners", {{0, 0, 0}, {1, 0, 0}}, NavAreas::kWalkable},
        {"four corners", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, NavAreas::kWalkable},
        {"not a number", {{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, NavAreas::kWalkable},
        {"infinite", {{0, 0, 0}, {1, inf, 0}, {0, 0, 1}}, NavAreas::kWalkable},
        {"unknown area", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, 7},
        {"below the table", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGeometry g;
        // The box puts in 12 triangles, two for each face, so a partial add or a wipe would show
        // in the count or the hash.
        ASSERT_TRUE(g.AddBox({0, 0, 0}, {1, 1, 1}));
        const uint64_t before = g.ContentHash();
        EXPECT_FALSE(g.AddTriangles(c.corners, c.area));
        EXPECT_EQ(g.triangleCount(), 12u);
        EXPECT_EQ(g.ContentHash(), before);
    }
    NavGeometry g;
    const std::vector<glm::vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow indices 0 to 2, so 3 is the first out of range.
    const std::vector<uint32_t> pastTheEnd = {0, 1, 3};
    EXPECT_FALSE(g.AddIndexed(v, pastTheEnd));
    EXPECT_TRUE(g.empty());
    EXPECT_FALSE(g.AddBox({0, 0, 0}, {-1, 1, 1}));
    EXPECT_TRUE(g.empty());
}

TEST(NavGeometry, HashFollowsContentAndBoundsFollowTurnedBoxes) {
    auto make = [](glm::vec3 centre, float yaw, int area) {
        NavGeometry g;
        g.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
        g.AddBox(centre, {2, 1, 0.5f}, yaw, area);
        return g;
    };
    const NavGeometry base = make({1, 1, 1}, 0, NavAreas::kWalkable);
    EXPECT_EQ(base.ContentHash(), make({1, 1, 1}, 0, NavAreas::kWalkable).ContentHash());
    EXPECT_NE(base.ContentHash(), make({1, 1, 1.01f}, 0, NavAreas::kWalkable).ContentHash());
    EXPECT_NE(base.ContentHash(), make({1, 1, 1}, 0, NavAreas::kCover).ContentHash());
    EXPECT_NE(base.ContentHash(), make({1, 1, 1}, 30, NavAreas::kWalkable).ContentHash());

    // A 4 m x 1 m box turned 90 degrees lies along z.
    NavGeometry turned;
    turned.AddBox({0, 0, 0}, {2, 1, 0.5f}, 90);
    // The sizes are half extents: the turn swaps 2 and 0.5 between x and z and leaves y at 1.
    EXPECT_NEAR(turned.boundsMax().x, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.boundsMax().z, 2.0f, 1e-5f);
    EXPECT_NEAR(turned.boundsMin().y, -1.0f, 1e-5f);
}
