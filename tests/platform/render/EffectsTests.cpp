/*
 * Exercises three CPU-side producers of effect data without a window. ParticleField turns named or
 * hand-built bursts into particles and ages them in Update, LineBatch::Build turns a path into
 * camera-facing triangles, and OverlayBatch turns quads into vertices plus draw commands. The
 * overlay keeps a stack of scissor rectangles, so the order of pushes, draws and pops decides
 * which command a quad ends up in.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/LineBatch.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/ParticleField.h"

using namespace platform;

TEST(Render_Particles, NamedBurstsEmitTheirCountsScaledByQuality) {
    for (const char* name : {"MuzzleFlash", "Sparks", "Smoke", "Explosion", "Dust", "Splinters"}) {
        int presetCount = 0;
        for (const ParticleBurst& b : ParticleField::Preset(name)) presetCount += b.count;
        ASSERT_GT(presetCount, 0) << name;
        for (float multiplier : {0.5f, 1.0f, 2.0f}) {
            ParticleField field;
            // The capacity is raised far above any count used here, since reaching it would drop
            // particles and spoil the comparison.
            field.SetCapacity(100000);
            field.SetMultiplier(multiplier);
            ASSERT_TRUE(field.Emit(name, {0, 1, 0}));
            // A preset can hold several bursts and each is scaled to a whole number, so the total
            // may be off by up to one per burst. A burst of 3 at 0.5, for example, cannot give 1.5
            // particles.
            EXPECT_NEAR(float(field.particles().size()), float(presetCount) * multiplier,
                        float(ParticleField::Preset(name).size()))
                << name << " x" << multiplier;
        }
    }
    ParticleField field;
    EXPECT_FALSE(field.Emit("Confetti", {0, 0, 0}));
    EXPECT_TRUE(field.particles().empty());
}

TEST(Render_Particles, ParticlesMoveFadeAndDie) {
    ParticleField field;
    ParticleBurst b;
    b.count = 20;
    // Equal minimum and maximum leave no random range, so the positions and lifetimes below can be
    // worked out exactly.
    b.speedMin = b.speedMax = 2;
    b.spread = 0;  // straight along the direction
    b.lifeMin = b.lifeMax = 1;
    b.colourStart = {1, 1, 1, 1};
    b.colourEnd = {1, 1, 1, 0};
    field.Emit(b, {0, 0, 0}, {1, 0, 0});
    field.Update(0.5f);
    ASSERT_EQ(field.particles().size(), 20u);
    for (const Particle& p : field.particles()) {
        // Speed 2 for 0.5 seconds gives x = 1, and half of a one-second life takes alpha halfway
        // from 1 to 0.
        EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
        EXPECT_NEAR(p.colour().a, 0.5f, 1e-4f);
    }
    // The total age is now 1.1 seconds, past the life of 1, so the particles are removed.
    field.Update(0.6f);
    EXPECT_TRUE(field.particles().empty());
    // Time standing still (pause) changes nothing.
    field.Emit(b, {0, 0, 0}, {1, 0, 0});
    field.Update(0);
    EXPECT_EQ(field.particles().front().position, glm::vec3(0));
}

TEST(Render_Particles, CapacityDropsTheOldestAndSeedsReplay) {
    ParticleField field(3);
    field.SetCapacity(10);
    ParticleBurst old;
    old.count = 8;
    old.colourStart = {1, 0, 0, 1};
    ParticleBurst fresh = old;
    fresh.colourStart = {0, 1, 0, 1};
    field.Emit(old, {0, 0, 0}, {0, 1, 0});
    field.Emit(fresh, {0, 0, 0}, {0, 1, 0});
    ASSERT_EQ(field.particles().size(), 10u);
    int freshCount = 0;
    // Green marks the second burst. Of 16 particles emitted only 10 fit, so the 6 oldest go and 2
    // red ones remain beside all 8 green ones.
    for (const Particle& p : field.particles()) freshCount += p.colourStart.g > 0.5f;
    EXPECT_EQ(freshCount, 8);

    // Two fields with the same seed and the same calls must match exactly. The update before the
    // comparison brings the random velocities into it, not just the starting points.
    ParticleField a(42), b(42);
    a.Emit("Explosion", {1, 2, 3});
    b.Emit("Explosion", {1, 2, 3});
    a.Update(0.1f);
    b.Update(0.1f);
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (size_t i = 0; i < a.particles().size(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
}

TEST(Render_Lines, RibbonsHaveTheirWidthAndFaceTheCamera) {
    LinePath path;
    path.points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    path.width = 0.2f;
    const glm::vec3 eye(5, 20, 5);
    std::vector<LineVertex> out;
    LineBatch::Build(path, eye, out);
    ASSERT_EQ(out.size(), 12u);  // two segments, two triangles each
    for (size_t s = 0; s < 2; ++s) {
        // Each segment owns six vertices of its own, so segment s starts at s * 6.
        const LineVertex* v = &out[s * 6];
        // v0 and v1 are the two edges at the segment's start.
        EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 0.2f, 1e-4f);
        glm::vec3 n =
            glm::normalize(glm::cross(v[1].position - v[0].position, v[2].position - v[0].position));
        glm::vec3 toEye = glm::normalize(eye - v[0].position);
        // The sign is ignored, so either side may face the eye. The eye is not square to the
        // segment's start, so even an ideal ribbon gives only about 0.97 here.
        EXPECT_GT(std::abs(glm::dot(n, toEye)), 0.9f) << "segment " << s << " is seen edge-on";
    }
    struct Case {
        std::vector<glm::vec3> points;
        float width;
    };
    // None of these has an area to draw: no points, a single point, zero width, and a segment of
    // zero length. Each must add no vertices.
    for (const Case& c : {Case{{}, 1}, Case{{{1, 2, 3}}, 1}, Case{{{0, 0, 0}, {1, 0, 0}}, 0},
                          Case{{{0, 0, 0}, {0, 0, 0}}, 1}}) {
        LinePath p;
        p.points = c.points;
        p.width = c.width;
        std::vector<LineVertex> none;
        LineBatch::Build(p, eye, none);
        EXPECT_TRUE(none.empty());
    }
    // Looking straight along a line still gives a ribbon of the right width, not NaNs.
    LinePath along;
    // The eye lies on the line's own axis, where the cross product of line and view direction is
    // zero and gives no sideways direction.
    along.points = {{0, 0, 5}, {0, 0, 10}};
    along.width = 0.1f;
    std::vector<LineVertex> v;
    LineBatch::Build(along, {0, 0, 0}, v);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 0.1f, 1e-4f);
}

TEST(Render_Overlay, QuadsBatchByTextureAndScissor) {
    OverlayBatch o;
    const TextureHandle atlas{3}, icons{4};
    // Seven quads give six commands. Only the second and third merge, being neighbours with the
    // same texture and scissor.
    o.DrawQuad({0, 0, 10, 10}, {1, 1, 1, 1});
    o.DrawQuad({10, 0, 10, 10}, {0, 0, 1, 1}, atlas, {1, 1, 1, 1});
    o.DrawQuad({20, 0, 10, 10}, {0, 0, 1, 1}, atlas, {1, 1, 1, 1});
    o.PushScissor({0, 0, 100, 50});
    o.DrawQuad({0, 0, 10, 10}, {0, 0, 1, 1}, atlas, {1, 1, 1, 1});
    // The rectangle reaches from (50, 25) to (150, 125), and the outer one ends at (100, 50),
    // which leaves {50, 25, 50, 25}.
    o.PushScissor({50, 25, 100, 100});  // clipped to the intersection
    o.DrawQuad({60, 30, 5, 5}, {0, 0, 1, 1}, icons, {1, 1, 1, 1});
    o.PopScissor();
    // This matches the state of an earlier command but must not join it, because the icon quad was
    // drawn in between and the drawing order has to hold.
    o.DrawQuad({0, 10, 10, 10}, {0, 0, 1, 1}, atlas, {1, 1, 1, 1});
    o.PopScissor();
    o.PopScissor();  // one too many: ignored
    o.DrawQuad({0, 0, 1, 1}, {1, 1, 1, 1});

    struct Expect {
        uint32_t texture;
        bool clipped;
        Rect scissor;
        uint32_t quads;
    };
    const std::vector<Expect> expected = {{0, false, {}, 1},
                                          {3, false, {}, 2},
                                          {3, true, {0, 0, 100, 50}, 1},
                                          {4, true, {50, 25, 50, 25}, 1},
                                          {3, true, {0, 0, 100, 50}, 1},
                                          {0, false, {}, 1}};
    ASSERT_EQ(o.commands().size(), expected.size());
    uint32_t next = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const OverlayCommand& c = o.commands()[i];
        EXPECT_EQ(c.texture.id, expected[i].texture) << i;
        EXPECT_EQ(c.clipped, expected[i].clipped) << i;
        if (c.clipped) {
            EXPECT_EQ(c.scissor, expected[i].scissor) << i;
        }
        EXPECT_EQ(c.vertexCount, expected[i].quads * 6) << i;
        // Commands cover the vertex array without gaps or overlaps, starting at 0, 6, 18, 24, 30
        // and 36, with 42 vertices in all.
        EXPECT_EQ(c.firstVertex, next) << i;
        next += c.vertexCount;
    }
    EXPECT_EQ(o.vertices().size(), next);
    EXPECT_EQ(o.scissorDepth(), 0);
}

TEST(Render_Overlay, QuadCornersCarryRectUvAndColour) {
    OverlayBatch o;
    o.DrawQuad({10, 20, 30, 40}, {0.25f, 0.5f, 0.25f, 0.5f}, TextureHandle{1}, {1, 0, 0, 0.5f});
    o.PushScissor({0, 0, 5, 5});
    o.DrawQuad({100, 100, 5, 5}, {1, 1, 1, 1});  // kept: the GPU scissor clips it
    o.PushScissor({50, 50, 5, 5});               // disjoint: nothing can show
    o.DrawQuad({50, 50, 5, 5}, {1, 1, 1, 1});
    o.DrawQuad({0, 0, 0, 5}, {1, 1, 1, 1});  // empty rectangle
    // Two of the four quads survive, at six vertices each: the first, and the one lying outside a
    // scissor that is not itself empty.
    ASSERT_EQ(o.vertices().size(), 12u);
    // The bounds start inverted so that the first vertex replaces both ends.
    glm::vec2 lo(1e9f), hi(-1e9f), uvLo(1e9f), uvHi(-1e9f);
    for (int i = 0; i < 6; ++i) {
        const OverlayVertex& v = o.vertices()[i];
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        uvLo = glm::min(uvLo, v.uv);
        uvHi = glm::max(uvHi, v.uv);
        EXPECT_EQ(v.colour, glm::vec4(1, 0, 0, 0.5f));
    }
    // Rectangles are position and size, so the far corner is (10 + 30, 20 + 40). The uv rectangle
    // works alike: 0.25 + 0.25 and 0.5 + 0.5.
    EXPECT_EQ(lo, glm::vec2(10, 20));
    EXPECT_EQ(hi, glm::vec2(40, 60));
    EXPECT_EQ(uvLo, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(uvHi, glm::vec2(0.5f, 1.0f));
    // Two scissors are still pushed at this point, and Clear must drop them along with the
    // commands.
    o.Clear();
    EXPECT_TRUE(o.commands().empty());
    EXPECT_EQ(o.scissorDepth(), 0);
}
