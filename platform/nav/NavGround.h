#pragma once
// Exact ground heights under points on the navigation mesh. The mesh is voxelised, so its surface sits
// up to a cell (0.1 m) above the level's real ground; characters standing on it would hover. NavMesh
// keeps the level's walkable triangles in a coarse grid and reads heights from them instead.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

class NavGeometry;

class NavGround {
public:
    // Keeps the triangles of walkable areas that are no steeper than maxSlopeDegrees.
    void Build(const NavGeometry& geometry, float maxSlopeDegrees);
    void Clear();
    // The height of the walkable triangle under p (in x, z) closest to p.y, if one lies within
    // `tolerance` metres of it.
    std::optional<float> HeightAt(glm::vec3 p, float tolerance) const;

private:
    static constexpr float kCellSize = 2.0f;  // metres

    glm::vec2 origin_{0.0f};
    int width_ = 0;
    int depth_ = 0;
    std::vector<unsigned> cellStart_;  // per cell, the first entry in cellTris_ (plus one past the end)
    std::vector<unsigned> cellTris_;   // triangle indices, cell after cell
    std::vector<glm::vec3> corners_;   // three per kept triangle
};

}  // namespace platform
