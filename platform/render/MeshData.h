#pragma once
// A mesh on the CPU side: vertices and triangle indices, as the level kit, the character builder and
// tests make them. The renderer uploads it (Renderer::CreateMesh); physics and navigation can read the
// same triangles. Winding: a triangle (a, b, c) faces the way of cross(b - a, c - a), which in our
// left-handed world is clockwise when seen from the front.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct Vertex {
    glm::vec3 position{0};  // metres, mesh space
    glm::vec3 normal{0, 1, 0};
    glm::vec4 colour{1};  // sRGB encoded, multiplied with the material's base colour
    glm::vec2 uv{0};
};

struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};
    glm::vec3 centre() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class MeshData {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    Bounds bounds() const;  // of the vertices; all zero for an empty mesh
    // Adds another mesh moved by `transform` (normals follow the rotation and scale).
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1));
    // Multiplies every vertex colour (for tinting one part of a composite mesh).
    void Tint(const glm::vec4& colour);
    // Index or geometry problems that would crash or show garbage; empty when the mesh is sound.
    std::vector<std::string> Validate() const;
};

}  // namespace platform
