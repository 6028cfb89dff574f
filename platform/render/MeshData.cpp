/*
 * Measures, merges, tints and checks meshes held as plain vertex and index arrays. Append puts
 * another mesh's vertices behind the existing ones and shifts its indices to match. Tint reaches
 * every vertex present, so a part that needs its own tint must get it before it is appended.
 * Validate only reports and changes nothing.
 */
#include "platform/render/MeshData.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>

namespace platform {

Bounds MeshData::bounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Bounds b{vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    // Read before any vertex is added: with 24 vertices present, incoming index 3 becomes 27.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    // A mirroring transform turns every triangle inside out; swap two corners to keep the winding rule.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    vertices.reserve(vertices.size() + other.vertices.size());
    for (Vertex v : other.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1));
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        v.normal = len > 0 ? n / len : v.normal;
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + other.indices.size());
    // An incomplete last triangle is left out: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base,
                 c = other.indices[i + 2] + base;
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
}

void MeshData::Tint(const glm::vec4& colour) {
    for (Vertex& v : vertices) v.colour *= colour;
}

std::vector<std::string> MeshData::Validate() const {
    std::vector<std::string> problems;
    if (indices.size() % 3 != 0)
        problems.push_back("index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            problems.push_back("index " + std::to_string(i) + " = " + std::to_string(indices[i]) +
                               " is past the " + std::to_string(vertices.size()) + " vertices");
            // One report per kind of problem is enough; a broken mesh could otherwise list
            // thousands.
            break;
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        bool finite = std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                      std::isfinite(v.position.z) && std::isfinite(v.normal.x) && std::isfinite(v.normal.y) &&
                      std::isfinite(v.normal.z);
        if (!finite) {
            problems.push_back("vertex " + std::to_string(i) + " is not finite");
            break;
        }
    }
    return problems;
}

}  // namespace platform
