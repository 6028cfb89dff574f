/*
 * Generates boxes, ramps, round solids, planes and stairs as vertex and index lists. Each shape
 * works out corner positions and hands its faces to AddPolygon, which finds the normal, settles
 * the winding and appends the triangles. Sphere and Capsule only make a profile that Revolve spins
 * about Y, and Stairs joins plain boxes with MeshData::Append. Because AddPolygon orients a face
 * from a point inside the solid, callers may list corners in either direction, as long as they go
 * round the polygon in order.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace platform {

namespace {

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// Zero and negative sizes become 0.0001, so the solid keeps some volume and its faces have a
// normal: (2, 0, 1) turns into (2, 0.0001, 1).
glm::vec3 Positive(const glm::vec3& v) { return glm::max(v, glm::vec3(1e-4f)); }

// Planar UV in metres on the two axes the face spans most.
glm::vec2 FaceUv(const glm::vec3& p, const glm::vec3& n) {
    // Dropping the axis the normal leans on most stretches the texture least. A wall facing X gets
    // (z, y); an exact tie with y is mapped like a floor.
    glm::vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return {p.x, p.z};
    if (a.x >= a.z) return {p.z, p.y};
    return {p.x, p.y};
}

}  // namespace

void MeshBuilder::AddPolygon(MeshData& mesh, std::span<const glm::vec3> corners, const glm::vec3& inside,
                             const glm::vec4& colour) {
    if (corners.size() < 3) return;
    // Newell's normal is robust for slightly non-planar or sliver polygons.
    glm::vec3 n(0);
    glm::vec3 centre(0);
    for (size_t i = 0; i < corners.size(); ++i) {
        // The modulo closes the loop from the last corner to the first. The sum's length is twice
        // the polygon's area (2 for a unit square), so the length check below drops slivers and
        // also guards the division.
        n += glm::cross(corners[i], corners[(i + 1) % corners.size()]);
        centre += corners[i];
    }
    centre /= float(corners.size());
    float len = glm::length(n);
    if (len < 1e-12f) return;  // degenerate: nothing to see
    n /= len;
    // The way from the inside point to the face's centre is outward. A normal pointing against it
    // is turned round, and the corners are then read backwards, so that winding and normal still
    // agree.
    const bool flip = glm::dot(n, centre - inside) < 0;
    if (flip) n = -n;
    // Taken before the corners are pushed, so the indices below count from this polygon's first
    // vertex.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const size_t count = corners.size();
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3& p = corners[flip ? count - 1 - i : i];
        mesh.vertices.push_back(Vertex{p, n, colour, FaceUv(p, n)});
    }
    // A fan from the first corner: four corners give (0, 1, 2) and (0, 2, 3), n corners give n - 2
    // triangles. This covers the polygon correctly only when it is convex.
    for (uint32_t i = 1; i + 1 < count; ++i)
        mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
}

MeshData MeshBuilder::Box(const glm::vec3& sizeIn, float bevel, const glm::vec4& colour) {
    const glm::vec3 h = Positive(sizeIn) * 0.5f;
    // The bevel stays just under half the smallest side so the flat faces never shrink to nothing.
    // A 1 m cube asked for a 1 m bevel gets 0.4995.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
    const glm::vec3 e = h - glm::vec3(b);  // where the flat faces end
    MeshData m;
    const glm::vec3 inside(0);
    // The main faces: for each axis and side, the flat face inset by the bevel.
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            std::array<glm::vec3, 4> q;
            // The signs walk round the square. The walk has the same direction for both sides of
            // the box, so one of the two faces relies on AddPolygon to reverse it.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                q[i][axis] = s * h[axis];
                q[i][u] = su[i] * e[u];
                q[i][v] = sv[i] * e[v];
            }
            AddPolygon(m, q, inside, colour);
        }
    }
    // Without a bevel the six faces already meet at the edges, and the strips and corner triangles
    // would have no area.
    if (b <= 0) return m;
    // The point of a corner on the face of `axis`: that coordinate at full extent, the others inset.
    auto cornerPoint = [&](glm::vec3 sign, int axis) {
        // On a 2 m box with a 0.1 m bevel, sign (1, 1, 1) and axis 0 give (1, 0.9, 0.9).
        glm::vec3 p = sign * e;
        p[axis] = sign[axis] * h[axis];
        return p;
    };
    // Edge chamfers: one strip along each of the 12 edges, joining two faces.
    for (int along = 0; along < 3; ++along) {
        int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
        for (float s1 : {-1.0f, 1.0f}) {
            for (float s2 : {-1.0f, 1.0f}) {
                // Signs of the box corners at the two ends of the edge; a1 and a2 are the axes of
                // the faces that meet there.
                glm::vec3 lo(0), hi(0);
                lo[along] = -1;
                hi[along] = 1;
                lo[a1] = hi[a1] = s1;
                lo[a2] = hi[a2] = s2;
                // Goes along the edge on one face and back on the other, so the outline does not
                // cross itself.
                std::array<glm::vec3, 4> q = {cornerPoint(lo, a1), cornerPoint(hi, a1), cornerPoint(hi, a2),
                                              cornerPoint(lo, a2)};
                AddPolygon(m, q, inside, colour);
            }
        }
    }
    // Corner triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                glm::vec3 s(sx, sy, sz);
                std::array<glm::vec3, 3> t = {cornerPoint(s, 0), cornerPoint(s, 1), cornerPoint(s, 2)};
                AddPolygon(m, t, inside, colour);
            }
    return m;
}

MeshData MeshBuilder::Ramp(const glm::vec3& sizeIn, const glm::vec4& colour) {
    const glm::vec3 h = Positive(sizeIn) * 0.5f;
    MeshData m;
    // Bottom corners, then the two top corners on the high (+Z) edge.
    const glm::vec3 b0(-h.x, -h.y, -h.z), b1(h.x, -h.y, -h.z), b2(h.x, -h.y, h.z), b3(-h.x, -h.y, h.z);
    const glm::vec3 t2(h.x, h.y, h.z), t3(-h.x, h.y, h.z);
    // The origin would not do here: it lies on the slope's plane, where AddPolygon's direction
    // test gives zero and cannot tell the sides apart.
    const glm::vec3 inside(0, -h.y / 3, h.z / 3);               // the mean of the corners, inside the wedge
    AddPolygon(m, std::array{b0, b1, b2, b3}, inside, colour);  // bottom
    AddPolygon(m, std::array{b3, b2, t2, t3}, inside, colour);  // back wall
    AddPolygon(m, std::array{b0, b1, t2, t3}, inside, colour);  // slope
    AddPolygon(m, std::array{b1, b2, t2}, inside, colour);      // sides
    AddPolygon(m, std::array{b0, b3, t3}, inside, colour);
    return m;
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments, const glm::vec4& colour) {
    segments = Clamp(segments, 3, 256);
    radius = std::max(radius, 1e-4f);
    const float hy = std::max(height, 1e-4f) * 0.5f;
    MeshData m;
    std::vector<glm::vec3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        float a = glm::two_pi<float>() * float(i) / float(segments);
        glm::vec2 p(std::sin(a) * radius, std::cos(a) * radius);
        top.emplace_back(p.x, hy, p.y);
        bottom.emplace_back(p.x, -hy, p.y);
    }
    const glm::vec3 inside(0);
    for (int i = 0; i < segments; ++i) {
        // Wraps the last side round to the first corner.
        int j = (i + 1) % segments;
        AddPolygon(m, std::array{bottom[i], bottom[j], top[j], top[i]}, inside, colour);
    }
    // Each cap is one convex polygon, so 12 segments make 10 triangles per cap.
    AddPolygon(m, top, inside, colour);
    AddPolygon(m, bottom, inside, colour);
    return m;
}

namespace {

// A solid of revolution about Y through rings of (radius, y) from bottom pole to top pole.
MeshData Revolve(const std::vector<glm::vec2>& profile, int segments, const glm::vec4& colour) {
    MeshData m;
    // The origin must lie inside the solid, so profiles have to be centred on y = 0.
    const glm::vec3 inside(0);
    auto at = [&](size_t ring, int seg) {
        // The modulo gives the closing column exactly the angle of the first, so rounding leaves
        // no gap at the seam.
        float a = glm::two_pi<float>() * float(seg % segments) / float(segments);
        return glm::vec3(std::sin(a) * profile[ring].x, profile[ring].y, std::cos(a) * profile[ring].x);
    };
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            glm::vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // At a pole the ring shrinks to a point and two of the four corners coincide: a and b
            // at the bottom, c and d at the top. A triangle without the duplicate is added
            // instead.
            if (profile[r].x < 1e-6f)
                MeshBuilder::AddPolygon(m, std::array{a, c, d}, inside, colour);
            else if (profile[r + 1].x < 1e-6f)
                MeshBuilder::AddPolygon(m, std::array{a, b, c}, inside, colour);
            else
                MeshBuilder::AddPolygon(m, std::array{a, b, c, d}, inside, colour);
        }
    }
    return m;
}

}  // namespace

MeshData MeshBuilder::Sphere(float radius, int segments, int rings, const glm::vec4& colour) {
    segments = Clamp(segments, 3, 256);
    rings = Clamp(rings, 2, 256);
    radius = std::max(radius, 1e-4f);
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        float a = glm::pi<float>() * float(r) / float(rings);  // 0 at the bottom pole
        profile.emplace_back(std::sin(a) * radius, -std::cos(a) * radius);
    }
    // The sine of a rounded pi is not exactly zero; setting the poles to zero makes Revolve see
    // them as points.
    profile.front().x = profile.back().x = 0;
    return Revolve(profile, segments, colour);
}

MeshData MeshBuilder::Capsule(float radius, float height, int segments, int rings, const glm::vec4& colour) {
    segments = Clamp(segments, 3, 256);
    rings = Clamp(rings, 1, 128);
    radius = std::max(radius, 1e-4f);
    // Radius 0.5 and height 2 give 0.5; a height of 0.6 is raised to 1 and gives 0, a sphere.
    const float half = std::max(height, 2 * radius) * 0.5f - radius;  // half the straight part
    std::vector<glm::vec2> profile;
    // This loop runs from the bottom pole to the lower equator, the next from the upper equator to
    // the top pole. The straight wall needs no points of its own, as Revolve joins the two
    // equators.
    for (int r = 0; r <= rings; ++r) {
        float a = glm::half_pi<float>() * float(r) / float(rings);
        profile.emplace_back(std::sin(a) * radius, -half - std::cos(a) * radius);
    }
    for (int r = 0; r <= rings; ++r) {
        float a = glm::half_pi<float>() * float(r) / float(rings);
        glm::vec2 p(std::cos(a) * radius, half + std::sin(a) * radius);
        if (r == 0 && half < 1e-6f) continue;  // a sphere: the two equators coincide
        profile.push_back(p);
    }
    profile.front().x = profile.back().x = 0;
    return Revolve(profile, segments, colour);
}

MeshData MeshBuilder::Plane(float width, float depth, int divisions, const glm::vec4& colour) {
    divisions = Clamp(divisions, 1, 256);
    const float hx = std::max(width, 1e-4f) * 0.5f, hz = std::max(depth, 1e-4f) * 0.5f;
    MeshData m;
    // A plane has no inside, so a point beneath it stands in to make each cell face +Y.
    const glm::vec3 below(0, -1, 0);
    for (int i = 0; i < divisions; ++i) {
        for (int j = 0; j < divisions; ++j) {
            // Neighbouring cells get their common edge from the same formula, so they meet without
            // cracks although they share no vertices.
            float x0 = -hx + 2 * hx * float(i) / float(divisions),
                  x1 = -hx + 2 * hx * float(i + 1) / float(divisions);
            float z0 = -hz + 2 * hz * float(j) / float(divisions),
                  z1 = -hz + 2 * hz * float(j + 1) / float(divisions);
            AddPolygon(m,
                       std::array{glm::vec3(x0, 0, z0), glm::vec3(x1, 0, z0), glm::vec3(x1, 0, z1),
                                  glm::vec3(x0, 0, z1)},
                       below, colour);
        }
    }
    return m;
}

MeshData MeshBuilder::Stairs(const glm::vec3& sizeIn, int steps, const glm::vec4& colour) {
    steps = Clamp(steps, 1, 256);
    const glm::vec3 size = Positive(sizeIn);
    const float stepDepth = size.z / float(steps), stepHeight = size.y / float(steps);
    MeshData m;
    // Each step is a block from the floor up to its tread, so the flight is solid underneath like a
    // concrete stair; the faces hidden between blocks cost a few triangles and nothing else.
    for (int i = 0; i < steps; ++i) {
        float top = stepHeight * float(i + 1);
        // Box is centred on its own origin, so each block is moved to its place. With size (1, 2,
        // 4) and 4 steps, the first block is 0.5 high and centred at y = -0.75, z = -1.5.
        glm::vec3 centre(0, -size.y * 0.5f + top * 0.5f, -size.z * 0.5f + stepDepth * (float(i) + 0.5f));
        glm::mat4 t(1);
        t[3] = glm::vec4(centre, 1);
        m.Append(Box(glm::vec3(size.x, top, stepDepth), 0, colour), t);
    }
    return m;
}

}  // namespace platform
