#pragma once
// Builds the level kit's low-poly primitives as flat-shaded meshes: every face has its own vertices
// and its face normal, which is what gives the game its faceted look. Solids are centred on the middle
// of their bounding box so a collider of the same size lines up; the plane lies at y = 0 facing +Y.
// UVs are in metres on each face, so small tileable textures repeat at a steady scale.
// Called by the level kit, the character builder, effects and tests; no GPU needed.
#include <span>

#include "platform/render/MeshData.h"

namespace platform {

class MeshBuilder {
public:
    // size: metres, > 0 on each axis; bevel: metres cut off every edge, 0 .. half the smallest side.
    static MeshData Box(const glm::vec3& size, float bevel = 0, const glm::vec4& colour = glm::vec4(1));
    // A wedge rising from the -Z edge (height 0) to the +Z edge (full height); the slope faces +Y/-Z.
    static MeshData Ramp(const glm::vec3& size, const glm::vec4& colour = glm::vec4(1));
    // Axis along Y; segments: 3 .. 256 around.
    static MeshData Cylinder(float radius, float height, int segments = 12,
                             const glm::vec4& colour = glm::vec4(1));
    // segments: 3 .. 256 around, rings: 2 .. 256 from pole to pole.
    static MeshData Sphere(float radius, int segments = 12, int rings = 8,
                           const glm::vec4& colour = glm::vec4(1));
    // Axis along Y; height is the full height including both caps (clamped up to 2 * radius).
    static MeshData Capsule(float radius, float height, int segments = 12, int rings = 4,
                            const glm::vec4& colour = glm::vec4(1));
    // In the XZ plane at y = 0, facing +Y; divisions: 1 .. 256 per side.
    static MeshData Plane(float width, float depth, int divisions = 1,
                          const glm::vec4& colour = glm::vec4(1));
    // A solid flight of `steps` (1 .. 256) rising towards +Z, the full size given.
    static MeshData Stairs(const glm::vec3& size, int steps, const glm::vec4& colour = glm::vec4(1));

    // Adds one flat convex polygon (3 or more corners in order around it), turned so that it faces
    // away from `inside`, a point inside the solid it bounds.
    static void AddPolygon(MeshData& mesh, std::span<const glm::vec3> corners, const glm::vec3& inside,
                           const glm::vec4& colour);
};

}  // namespace platform
