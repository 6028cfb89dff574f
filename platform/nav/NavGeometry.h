#pragma once
// The static triangles a navigation mesh is built from, each tagged with an area index (NavAreas).
// The nav system collects them from level pieces when a scene loads; tests and tools fill one directly.
// Triangles may wind either way: slope is judged on the unsigned normal.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavAreas.h"

namespace platform {

class NavGeometry {
public:
    // Three corners per triangle. Returns false (and adds nothing) for a count that is not a multiple
    // of three, a non-finite corner or an area outside the table.
    bool AddTriangles(std::span<const glm::vec3> corners, int area = NavAreas::kWalkable);
    bool AddIndexed(std::span<const glm::vec3> vertices, std::span<const uint32_t> indices,
                    int area = NavAreas::kWalkable);
    // A solid box turned by yaw degrees about +Y (floors, walls, crates): its top is walkable ground of
    // `area`, its sides are too steep to walk.
    bool AddBox(glm::vec3 centre, glm::vec3 halfExtents, float yawDegrees = 0,
                int area = NavAreas::kWalkable);
    void Clear();

    bool empty() const { return areas_.empty(); }
    size_t triangleCount() const { return areas_.size(); }
    const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
    const std::vector<int>& indices() const { return indices_; }      // three per triangle
    const std::vector<int8_t>& areas() const { return areas_; }       // one per triangle
    // Bounds of every vertex; both zero when empty.
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }

    // FNV-1a over the vertices, indices and areas: equal geometry gives an equal hash.
    uint64_t ContentHash() const;

private:
    void Grow(glm::vec3 p);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<int8_t> areas_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
};

}  // namespace platform
