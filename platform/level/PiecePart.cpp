/*
 * Turns one level-piece part from data into geometry. The field list ties each member to its name
 * and limits in data, Validate checks the numbers, and the two build methods run the same shape
 * switch with different bevel and colour. Both meshes come out in the part's own frame, so a
 * caller still has to apply LocalMatrix to place them. The build methods check no ranges
 * themselves, so Validate belongs before them.
 */
#include "platform/level/PiecePart.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/data/Fields.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshData.h"

namespace platform {

namespace {

// Not each shape reads the whole size: a sphere uses x alone, cylinder and capsule x and y, a
// plane x and z.
MeshData Shape(const PiecePart& p, float bevel, const glm::vec4& colour) {
    switch (p.shape) {
        case PartShape::Box:
            return MeshBuilder::Box(p.size, bevel, colour);
        case PartShape::Ramp:
            return MeshBuilder::Ramp(p.size, colour);
        case PartShape::Cylinder:
            return MeshBuilder::Cylinder(p.size.x * 0.5f, p.size.y, p.segments, colour);
        case PartShape::Sphere:
            // Half as many divisions the other way, at least 2: 12 segments give 6, while 3 would
            // give 1 and are raised to 2.
            return MeshBuilder::Sphere(p.size.x * 0.5f, p.segments, std::max(p.segments / 2, 2), colour);
        case PartShape::Capsule:
            return MeshBuilder::Capsule(p.size.x * 0.5f, p.size.y, p.segments, 4, colour);
        case PartShape::Plane:
            return MeshBuilder::Plane(p.size.x, p.size.z, 1, colour);
        case PartShape::Stairs:
            return MeshBuilder::Stairs(p.size, p.steps, colour);
    }
    return {};
}

}  // namespace

void PiecePart::Describe(Fields& f) {
    f.Field("name", name);
    f.Field("shape", shape);
    f.Field("position", position, {.doc = "metres, centre of the shape in the piece's frame"});
    f.Field("rotation", rotation, {.doc = "Euler degrees in the piece's frame"});
    f.Field("size", size, {.min = 0.001, .doc = "metres; round shapes: x is the diameter, y the height"});
    f.Field("bevel", bevel, {.min = 0, .doc = "metres cut off each edge of a drawn box"});
    f.Field("segments", segments, {.min = 3, .max = 256, .doc = "sides around a round shape"});
    f.Field("steps", steps, {.min = 1, .max = 256, .doc = "steps of a stair"});
    f.Field("colour", colour, {.min = 0, .max = 1, .doc = "sRGB vertex colour"});
    f.Field("visible", visible);
    f.Field("collider", collider);
    f.Field("layer", layer, {.doc = "physics layer of the collider; empty keeps the piece's layer"});
    f.Field("tag", tag, {.doc = "tag of the collider object"});
    f.Field("nav", nav);
    f.Field("surface", surface, {.doc = "what its collider is made of; None keeps the piece's surface"});
}

glm::mat4 PiecePart::LocalMatrix() const {
    // Rotation applies first, about the shape's centre, then the move. Size is left out because
    // the mesh is already built at full size.
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
}

MeshData PiecePart::BuildVisual() const {
    return Shape(*this, shape == PartShape::Box ? bevel : 0.0f, colour);
}

MeshData PiecePart::BuildSolid() const { return Shape(*this, 0.0f, glm::vec4(1)); }

std::string PiecePart::Validate() const {
    if (static_cast<int>(shape) < 0 || shape > PartShape::Stairs) return "a part needs a shape";
    // Written as a negated "greater than zero" so that NaN fails too; the sum turns non-finite
    // when a side is infinite.
    if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.x + size.y + size.z))
        return fmt::format("size ({}, {}, {}) must be positive on every axis", size.x, size.y, size.z);
    const float thinnest = std::min({size.x, size.y, size.z});
    // A box of 2 x 0.1 x 1 m takes a bevel up to 0.05 m; beyond that, opposite cuts would overlap.
    if (shape == PartShape::Box && (bevel < 0 || bevel > thinnest * 0.5f))
        return fmt::format("bevel {} m is outside 0 .. {} m (half the thinnest side)", bevel,
                           thinnest * 0.5f);
    if (segments < 3 || segments > 256) return fmt::format("segments {} is outside 3..256", segments);
    if (steps < 1 || steps > 256) return fmt::format("steps {} is outside 1..256", steps);
    return {};
}

}  // namespace platform
