/*
 * Checks the order in which DrawList hands out its items and the settings RenderQuality gives for
 * each level. Order returns indices into the sequence of Add calls, leaving out items that cannot
 * or should not be drawn, so the expected lists below are positions in that sequence.
 */
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/RenderQuality.h"

using namespace platform;

namespace {

// A mesh or texture id of 0 stands for having none.
DrawItem Item(uint32_t mesh, glm::vec3 at, bool transparent = false, uint32_t texture = 0,
              uint32_t layer = 0) {
    DrawItem d;
    d.mesh = MeshHandle{mesh};
    d.world = glm::translate(glm::mat4(1), at);
    d.material.transparent = transparent;
    d.material.texture = TextureHandle{texture};
    d.layer = layer;
    return d;
}

}  // namespace

TEST(Render_DrawList, OpaqueFirstGroupedThenTransparentFarToNear) {
    DrawList list;
    list.Add(Item(1, {0, 0, 30}, true));      // 0: far glass
    list.Add(Item(2, {0, 0, 20}));            // 1
    list.Add(Item(1, {0, 0, 5}, true));       // 2: near glass
    list.Add(Item(2, {0, 0, 3}));             // 3
    list.Add(Item(1, {0, 0, 10}, false, 7));  // 4: textured
    list.Add(Item(1, {0, 0, 8}));             // 5
    // Grouping outranks distance among opaque items: item 4 at 10 comes after item 1 at 20 because
    // it is textured.
    std::vector<uint32_t> order = list.Order(glm::vec3(0));
    // Untextured mesh 1, then mesh 2 near to far, then the textured one, then glass far to near.
    EXPECT_EQ(order, (std::vector<uint32_t>{5, 3, 1, 4, 0, 2}));
}

TEST(Render_DrawList, TransparentOrderFollowsTheCamera) {
    DrawList list;
    list.Add(Item(1, {0, 0, -10}, true));
    list.Add(Item(1, {0, 0, 10}, true));
    // From z = -20 item 1 is 30 away and item 0 only 10, so item 1 is drawn first. From z = 20 the
    // distances swap.
    EXPECT_EQ(list.Order({0, 0, -20}), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(list.Order({0, 0, 20}), (std::vector<uint32_t>{0, 1}));
}

TEST(Render_DrawList, CullingMaskAndMissingMeshesLeaveItemsOut) {
    DrawList list;
    list.Add(Item(1, {0, 0, 1}, false, 0, 0));
    list.Add(Item(1, {0, 0, 2}, false, 0, 5));
    list.Add(Item(0, {0, 0, 3}));                // no mesh
    list.Add(Item(1, {0, 0, 4}, false, 0, 40));  // not a layer
    struct Case {
        uint32_t mask;
        std::vector<uint32_t> expected;
    };
    // The mask has one bit per layer: 1u << 5 keeps only the item on layer 5. Layer 40 has no bit
    // in 32, so that item stays out even with every bit set.
    for (const Case& c : {Case{0xffffffffu, {0, 1}}, Case{1u << 5, {1}}, Case{1u, {0}}, Case{0, {}}})
        EXPECT_EQ(list.Order(glm::vec3(0), c.mask), c.expected) << "mask " << c.mask;
}

TEST(Render_Quality, LevelsSetShadowsResolutionAndParticles) {
    struct Case {
        int level, expectedLevel, shadowSize;
        bool fullResolution;
    };
    // Levels outside 0 to 2 are clamped: -3 acts as 0 and 9 as 2.
    for (const Case& c : {Case{-3, 0, 0, false}, Case{0, 0, 0, false}, Case{1, 1, 1024, true},
                          Case{2, 2, 2048, true}, Case{9, 2, 2048, true}}) {
        RenderQuality q = RenderQuality::ForLevel(c.level);
        EXPECT_EQ(q.level, c.expectedLevel) << c.level;
        EXPECT_EQ(q.shadowMapSize, c.shadowSize) << c.level;
        EXPECT_EQ(q.shadows(), c.shadowSize > 0) << c.level;
        // The comparison is exact on purpose: levels 1 and 2 must hold precisely 1, and level 0
        // must not.
        EXPECT_EQ(q.renderScale == 1.0f, c.fullResolution) << c.level;
        EXPECT_GT(q.renderScale, 0.0f);
    }
    // Each level up is at least as rich as the one below.
    for (int l = 1; l <= 2; ++l) {
        RenderQuality lo = RenderQuality::ForLevel(l - 1), hi = RenderQuality::ForLevel(l);
        EXPECT_GT(hi.particleMultiplier, lo.particleMultiplier);
        EXPECT_GT(hi.maxParticles, lo.maxParticles);
        EXPECT_GE(hi.shadowFilterRadius, lo.shadowFilterRadius);
    }
}
