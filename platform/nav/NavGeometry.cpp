/*
 * Gathers level triangles into flat vertex, index and area arrays, the form the mesh build and the
 * ground grid read. AddTriangles and AddBox both turn their input into an indexed list and hand it
 * to AddIndexed, which checks it and alone appends to the arrays. Bounds grow with each stored
 * vertex, and ContentHash digests the arrays so that a saved build can be matched to its geometry.
 */
#include "platform/nav/NavGeometry.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstring>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Fnv1a.h"

namespace platform {

namespace {

bool Finite(glm::vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool KnownArea(int area) { return area == NavAreas::kNotWalkable || (area >= 0 && area < NavAreas::Count()); }

}  // namespace

bool NavGeometry::AddTriangles(std::span<const glm::vec3> corners, int area) {
    if (corners.size() % 3 != 0) {
        spdlog::error("nav: static geometry needs three corners per triangle, got {}", corners.size());
        return false;
    }
    std::vector<uint32_t> indices(corners.size());
    // Corners are not shared, so the index list simply counts up: 6 corners give 0 to 5, two
    // triangles.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
    return AddIndexed(corners, indices, area);
}

bool NavGeometry::AddIndexed(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                             int area) {
    if (!KnownArea(area)) {
        spdlog::error("nav: static geometry has unknown area index {}", area);
        return false;
    }
    if (indices.size() % 3 != 0) {
        spdlog::error("nav: static geometry needs three indices per triangle, got {}", indices.size());
        return false;
    }
    // All checks come before the first append, so refused input leaves the arrays and bounds as
    // they were.
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            spdlog::error("nav: static geometry index {} is past its {} vertices", i, vertices.size());
            return false;
        }
    }
    for (const glm::vec3& v : vertices) {
        if (!Finite(v)) {
            spdlog::error("nav: static geometry has a non-finite vertex");
            return false;
        }
    }
    // Incoming indices count from this call's own first vertex. With 8 vertices already stored,
    // index 2 becomes 10.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const glm::vec3& v : vertices) {
        // Grow must run before the insert: it takes an empty vertex array as the sign to start the
        // bounds at this point.
        Grow(v);
        vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    }
    for (uint32_t i : indices) indices_.push_back(base + static_cast<int>(i));
    areas_.insert(areas_.end(), indices.size() / 3, static_cast<int8_t>(area));
    return true;
}

bool NavGeometry::AddBox(glm::vec3 centre, glm::vec3 halfExtents, float yawDegrees, int area) {
    // Written as a negated test so that NaN extents fail too; infinite ones are caught by
    // AddIndexed's vertex check.
    if (!(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0) || !std::isfinite(yawDegrees)) {
        spdlog::error("nav: a box needs finite, non-negative half extents and yaw");
        return false;
    }
    const float c = std::cos(glm::radians(yawDegrees));
    const float s = std::sin(glm::radians(yawDegrees));
    std::vector<glm::vec3> v;
    v.reserve(8);
    // The bits of i pick the signs of x, y and z: corner 5 is +x, -y, +z. kFaces relies on this
    // numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local{(i & 1) ? halfExtents.x : -halfExtents.x,
                              (i & 2) ? halfExtents.y : -halfExtents.y,
                              (i & 4) ? halfExtents.z : -halfExtents.z};
        // Yaw turns +Z towards +X, matching the object's facing.
        v.push_back(centre + glm::vec3{local.x * c + local.z * s, local.y, -local.x * s + local.z * c});
    }
    static constexpr uint32_t kFaces[] = {
        2, 6, 7, 2, 7, 3,  // top
        0, 1, 5, 0, 5, 4,  // bottom
        0, 2, 3, 0, 3, 1,  // -z
        4, 5, 7, 4, 7, 6,  // +z
        0, 4, 6, 0, 6, 2,  // -x
        1, 3, 7, 1, 7, 5,  // +x
    };
    return AddIndexed(v, kFaces, area);
}

void NavGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    areas_.clear();
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
}

void NavGeometry::Grow(glm::vec3 p) {
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = p;
        return;
    }
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
}

uint64_t NavGeometry::ContentHash() const {
    Fnv1a h;
    // Hashing the counts keeps the boundary between vertex and index data part of the result.
    h.Add(vertices_.size());
    h.AddBytes(vertices_.data(), vertices_.size() * sizeof(float));
    h.Add(indices_.size());
    h.AddBytes(indices_.data(), indices_.size() * sizeof(int));
    h.AddBytes(areas_.data(), areas_.size());
    return h.value();
}

}  // namespace platform
