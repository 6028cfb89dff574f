/*
 * Checks the meshes MeshBuilder generates and the MeshData operations that combine and validate
 * them. A shared table of shapes runs through the general tests for size, valid indices, winding
 * and normals, so a row added there is covered by both. The later tests look at single shapes or
 * operations with exact triangle counts and heights. Winding is judged by computing a normal from
 * the index order and comparing it with the one stored in the vertices.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

using namespace platform;

namespace {

struct ShapeCase {
    std::string name;
    std::function<MeshData()> make;
    glm::vec3 expectedMin, expectedMax;
    bool convex;  // closed and convex: every face must point away from the centre
};

// Shapes are centred on the origin, so the expected bounds are half the size each way: a box of
// {2, 1, 4} spans -1 to 1, -0.5 to 0.5 and -2 to 2. The capsule's height of 2 includes its round
// ends. The plane is open and the stairs are not convex, so both skip the outward test.
std::vector<ShapeCase> Shapes() {
    return {
        {"box",
         [] {
             return MeshBuilder::Box({2, 1, 4});
         },
         {-1, -0.5f, -2},
         {1, 0.5f, 2},
         true},
        {"bevelled box",
         [] {
             return MeshBuilder::Box({2, 1, 4}, 0.1f);
         },
         {-1, -0.5f, -2},
         {1, 0.5f, 2},
         true},
        {"ramp",
         [] {
             return MeshBuilder::Ramp({2, 1, 3});
         },
         {-1, -0.5f, -1.5f},
         {1, 0.5f, 1.5f},
         true},
        {"cylinder",
         [] { return MeshBuilder::Cylinder(0.5f, 2, 8); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true},
        {"sphere", [] { return MeshBuilder::Sphere(1, 12, 8); }, {-1, -1, -1}, {1, 1, 1}, true},
        {"capsule",
         [] { return MeshBuilder::Capsule(0.5f, 2, 12, 4); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true},
        {"plane", [] { return MeshBuilder::Plane(4, 6, 3); }, {-2, 0, -3}, {2, 0, 3}, false},
        {"stairs",
         [] {
             return MeshBuilder::Stairs({1, 2, 3}, 5);
         },
         {-0.5f, -1, -1.5f},
         {0.5f, 1, 1.5f},
         false},
    };
}

// The result is not normalised: its length is twice the triangle's area, so a length near zero
// marks a degenerate triangle. Its direction follows the index order.
glm::vec3 FaceNormal(const MeshData& m, size_t tri) {
    const glm::vec3& a = m.vertices[m.indices[tri * 3]].position;
    const glm::vec3& b = m.vertices[m.indices[tri * 3 + 1]].position;
    const glm::vec3& c = m.vertices[m.indices[tri * 3 + 2]].position;
    return glm::cross(b - a, c - a);
}

// The sampled extent of a round shape never quite reaches its radius on every axis.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace

TEST(Render_Mesh, PrimitivesHaveTheirSizeAndValidIndices) {
    for (const ShapeCase& c : Shapes()) {
        MeshData m = c.make();
        ASSERT_FALSE(m.empty()) << c.name;
        // The message is built only when the check fails, so front() is not called on an empty
        // list of problems.
        EXPECT_TRUE(m.Validate().empty()) << c.name << ": " << m.Validate().front();
        Bounds b = m.bounds();
        ExpectNear(b.min, c.expectedMin, 0.08f, c.name + " min");
        ExpectNear(b.max, c.expectedMax, 0.08f, c.name + " max");
    }
}

TEST(Render_Mesh, WindingMatchesTheNormalsAndFacesOutward) {
    for (const ShapeCase& c : Shapes()) {
        MeshData m = c.make();
        const glm::vec3 centre = m.bounds().centre();
        for (size_t t = 0; t < m.triangleCount(); ++t) {
            glm::vec3 n = FaceNormal(m, t);
            // This has to come before the normalise, which would turn a zero vector into NaNs.
            ASSERT_GT(glm::length(n), 1e-9f) << c.name << " triangle " << t << " is degenerate";
            n = glm::normalize(n);
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = m.vertices[m.indices[t * 3 + k]];
                // Flat shading: the vertex normal is the face normal.
                ASSERT_GT(glm::dot(n, v.normal), 0.999f) << c.name << " triangle " << t;
                ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
            }
            if (c.convex) {
                glm::vec3 p = m.vertices[m.indices[t * 3]].position;
                // In a convex solid each face lies on the outer side of the centre, so one of its
                // corners is enough to test. The small negative bound allows for rounding.
                ASSERT_GE(glm::dot(n, p - centre), -1e-5f) << c.name << " triangle " << t << " faces inward";
            }
        }
    }
}

TEST(Render_Mesh, PlaneAndStairTreadsFaceUp) {
    MeshData plane = MeshBuilder::Plane(2, 2, 2);
    // Two cells each way make four, with two triangles per cell.
    EXPECT_EQ(plane.triangleCount(), 8u);
    for (const Vertex& v : plane.vertices) EXPECT_GT(v.normal.y, 0.999f);

    // Every step has an upward tread at its own height, so the flight climbs evenly.
    const int steps = 4;
    MeshData stairs = MeshBuilder::Stairs({1, 2, 4}, steps);
    std::vector<float> treadHeights;
    for (const Vertex& v : stairs.vertices)
        if (v.normal.y > 0.999f && std::find_if(treadHeights.begin(), treadHeights.end(), [&](float h) {
                                       // Several vertices share one tread, so a height is stored
                                       // only if none within 1e-4 is there yet.
                                       return std::abs(h - v.position.y) < 1e-4f;
                                   }) == treadHeights.end())
            treadHeights.push_back(v.position.y);
    // Vertex order says nothing about height, so sort before comparing step by step.
    std::sort(treadHeights.begin(), treadHeights.end());
    ASSERT_EQ(treadHeights.size(), size_t(steps));
    // A height of 2 over 4 steps rises 0.5 each time from -1, giving -0.5, 0, 0.5 and 1.
    for (int i = 0; i < steps; ++i) EXPECT_NEAR(treadHeights[i], -1.0f + 0.5f * float(i + 1), 1e-4f);
}

TEST(Render_Mesh, BevelCutsCornersButKeepsTheSize) {
    MeshData sharp = MeshBuilder::Box({1, 1, 1});
    MeshData bevelled = MeshBuilder::Box({1, 1, 1}, 0.1f);
    EXPECT_EQ(sharp.triangleCount(), 12u);
    // Six faces and twelve edge strips of two triangles each, plus one triangle per corner, make
    // 44.
    EXPECT_EQ(bevelled.triangleCount(), 6u * 2 + 12u * 2 + 8u);
    // No vertex sits on a corner of the bounding box any more.
    for (const Vertex& v : bevelled.vertices) {
        glm::vec3 a = glm::abs(v.position);
        // Counts the axes on which a vertex reaches the full half size of 0.5. A sharp corner has
        // three, while a bevelled one such as (0.5, 0.4, 0.4) has one.
        int atFull = int(a.x > 0.499f) + int(a.y > 0.499f) + int(a.z > 0.499f);
        EXPECT_LE(atFull, 1);
    }
    // An oversized bevel is clamped instead of turning the box inside out.
    MeshData clamped = MeshBuilder::Box({1, 1, 1}, 5);
    EXPECT_TRUE(clamped.Validate().empty());
    ExpectNear(clamped.bounds().size(), {1, 1, 1}, 1e-4f, "clamped bevel");
}

TEST(Render_Mesh, AppendMovesGeometryAndKeepsWindingUnderMirroring) {
    MeshData box = MeshBuilder::Box({1, 1, 1});
    struct Case {
        glm::mat4 transform;
        glm::vec3 centre;
    };
    // The second transform scales x by -1, which mirrors the box and reverses its winding. Append
    // has to turn the index order back, or the computed normals would oppose the stored ones. The
    // scale applies before the translation, so the centre stays at (0, 2, 0).
    for (const Case& c : {Case{glm::translate(glm::mat4(1), {3, 0, 0}), {3, 0, 0}},
                          Case{glm::scale(glm::translate(glm::mat4(1), {0, 2, 0}), {-1, 1, 1}), {0, 2, 0}}}) {
        MeshData m;
        m.Append(box, c.transform);
        ExpectNear(m.bounds().centre(), c.centre, 1e-5f, "append centre");
        for (size_t t = 0; t < m.triangleCount(); ++t) {
            glm::vec3 n = glm::normalize(FaceNormal(m, t));
            EXPECT_GT(glm::dot(n, m.vertices[m.indices[t * 3]].normal), 0.999f);
            EXPECT_GE(glm::dot(n, m.vertices[m.indices[t * 3]].position - c.centre), 0.0f);
        }
    }
}

// Each mesh starts as a valid box and gets one defect: an index past the vertices, an index count
// of 35 that is not a multiple of three, or a NaN position.
TEST(Render_Mesh, ValidateReportsBrokenMeshes) {
    MeshData outOfRange = MeshBuilder::Box({1, 1, 1});
    outOfRange.indices.back() = 999;
    MeshData ragged = MeshBuilder::Box({1, 1, 1});
    ragged.indices.pop_back();
    MeshData nan = MeshBuilder::Box({1, 1, 1});
    nan.vertices[0].position.x = std::nanf("");
    for (const MeshData* m : {&outOfRange, &ragged, &nan}) EXPECT_FALSE(m->Validate().empty());
}
