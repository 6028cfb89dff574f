/*
 * Answers height queries from the level's own triangles through a flat grid over the x, z plane.
 * Build keeps the triangles that are walkable and not too steep, then lists each one under the
 * cells its bounding rectangle covers. HeightAt therefore looks in a single cell, tests which
 * triangles contain the point and returns the surface nearest to the given height. Without kept
 * triangles the width stays zero and lookups find nothing.
 */
#include "platform/nav/NavGround.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/nav/NavGeometry.h"

namespace platform {

void NavGround::Clear() {
    width_ = depth_ = 0;
    cellStart_.clear();
    cellTris_.clear();
    corners_.clear();
}

void NavGround::Build(const NavGeometry& geometry, float maxSlopeDegrees) {
    Clear();
    const std::vector<float>& v = geometry.vertices();
    const std::vector<int>& idx = geometry.indices();
    // A unit normal's y is the cosine of the slope, so a 45 degree limit keeps triangles with at
    // least about 0.707.
    const float minNormalY = std::cos(glm::radians(maxSlopeDegrees));
    for (size_t t = 0; t < geometry.triangleCount(); ++t) {
        if (geometry.areas()[t] < 0) continue;
        glm::vec3 c[3];
        for (int k = 0; k < 3; ++k) {
            const size_t i = static_cast<size_t>(idx[t * 3 + static_cast<size_t>(k)]) * 3;
            c[k] = {v[i], v[i + 1], v[i + 2]};
        }
        const glm::vec3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
        const float len = glm::length(n);
        // Zero-area triangles go first, before the division by their length. The absolute value
        // accepts either winding.
        if (len <= 0 || std::fabs(n.y) / len < minNormalY) continue;
        corners_.insert(corners_.end(), {c[0], c[1], c[2]});
    }
    if (corners_.empty()) return;
    // origin_.y holds a world z, since the grid lies in the ground plane.
    origin_ = {geometry.boundsMin().x, geometry.boundsMin().z};
    width_ = std::max(1, static_cast<int>(std::ceil((geometry.boundsMax().x - origin_.x) / kCellSize)));
    depth_ = std::max(1, static_cast<int>(std::ceil((geometry.boundsMax().z - origin_.y) / kCellSize)));
    auto cellRange = [&](size_t tri, int& x0, int& z0, int& x1, int& z1) {
        const glm::vec3* c = &corners_[tri * 3];
        auto cell = [&](float p, float o, int n) {
            // The clamp keeps a triangle that ends exactly on the far bound: in a 6 m wide level x
            // = 6 gives column 3, moved back to 2.
            return std::clamp(static_cast<int>(std::floor((p - o) / kCellSize)), 0, n - 1);
        };
        x0 = cell(std::min({c[0].x, c[1].x, c[2].x}), origin_.x, width_);
        x1 = cell(std::max({c[0].x, c[1].x, c[2].x}), origin_.x, width_);
        z0 = cell(std::min({c[0].z, c[1].z, c[2].z}), origin_.y, depth_);
        z1 = cell(std::max({c[0].z, c[1].z, c[2].z}), origin_.y, depth_);
    };
    // Two passes: count per cell, then fill, so the grid is one flat array.
    const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(depth_);
    // Counts go one slot late, so that the running sum turns them into start offsets: counts 2, 0,
    // 3 become 0, 2, 2, 5.
    cellStart_.assign(cells + 1, 0);
    const size_t tris = corners_.size() / 3;
    int x0, z0, x1, z1;
    for (size_t t = 0; t < tris; ++t) {
        cellRange(t, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<size_t>(z * width_ + x) + 1];
    }
    for (size_t i = 1; i <= cells; ++i) cellStart_[i] += cellStart_[i - 1];
    cellTris_.resize(cellStart_[cells]);
    // A moving copy of the starts, because cellStart_ itself must stay intact for HeightAt.
    std::vector<unsigned> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t t = 0; t < tris; ++t) {
        cellRange(t, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                cellTris_[fill[static_cast<size_t>(z * width_ + x)]++] = static_cast<unsigned>(t);
    }
}

std::optional<float> NavGround::HeightAt(glm::vec3 p, float tolerance) const {
    if (width_ == 0) return std::nullopt;
    const int x = static_cast<int>(std::floor((p.x - origin_.x) / kCellSize));
    const int z = static_cast<int>(std::floor((p.z - origin_.y) / kCellSize));
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) return std::nullopt;
    const size_t cell = static_cast<size_t>(z * width_ + x);
    std::optional<float> best;
    float bestGap = tolerance;
    for (unsigned i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const glm::vec3* c = &corners_[static_cast<size_t>(cellTris_[i]) * 3];
        // Barycentric coordinates in the ground plane; points on an edge count as inside.
        const glm::vec2 a{c[0].x, c[0].z}, b{c[1].x, c[1].z}, d{c[2].x, c[2].z}, q{p.x, p.z};
        const float den = (b.y - d.y) * (a.x - d.x) + (d.x - b.x) * (a.y - d.y);
        // Seen from above this triangle is a line, and dividing by den would give useless weights.
        if (std::fabs(den) < 1e-12f) continue;
        const float u = ((b.y - d.y) * (q.x - d.x) + (d.x - b.x) * (q.y - d.y)) / den;
        const float w = ((d.y - a.y) * (q.x - d.x) + (a.x - d.x) * (q.y - d.y)) / den;
        constexpr float kEdge = -1e-4f;
        if (u < kEdge || w < kEdge || u + w > 1 - kEdge) continue;
        const float y = u * c[0].y + w * c[1].y + (1 - u - w) * c[2].y;
        const float gap = std::fabs(y - p.y);
        // The gap shrinks with each match, so stacked floors resolve to the nearest one; a gap
        // equal to the tolerance still counts.
        if (gap <= bestGap) {
            bestGap = gap;
            best = y;
        }
    }
    return best;
}

}  // namespace platform
