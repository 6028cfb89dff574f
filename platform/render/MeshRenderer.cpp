/*
 * Turns a shape description into a mesh on first request and lists the description and material
 * for Fields. The cache holds weak pointers, so the renderers and other holders own a mesh, and it
 * is freed with the last of them. Once built, a mesh does not follow later changes to the
 * description, so set those fields before the first mesh() call.
 */
#include "platform/render/MeshRenderer.h"

#include <map>
#include <tuple>

#include "platform/data/Fields.h"
#include "platform/render/MeshBuilder.h"

namespace platform {

namespace {

// Level files repeat the same few pieces hundreds of times; share one mesh per description.
using ShapeKey = std::tuple<int, float, float, float, float, int, int>;
std::map<ShapeKey, std::weak_ptr<const MeshData>>& ShapeCache() {
    static std::map<ShapeKey, std::weak_ptr<const MeshData>> cache;
    return cache;
}

std::shared_ptr<const MeshData> BuildShape(MeshShape shape, glm::vec3 size, float bevel, int segments,
                                           int steps) {
    switch (shape) {
        case MeshShape::Box:
            return std::make_shared<MeshData>(MeshBuilder::Box(size, bevel));
        case MeshShape::Ramp:
            return std::make_shared<MeshData>(MeshBuilder::Ramp(size));
        case MeshShape::Cylinder:
            return std::make_shared<MeshData>(MeshBuilder::Cylinder(size.x * 0.5f, size.y, segments));
        // Rings span half a turn and segments a full one, so 12 segments with 6 rings step 30
        // degrees both ways.
        case MeshShape::Sphere:
            return std::make_shared<MeshData>(
                MeshBuilder::Sphere(size.x * 0.5f, segments, std::max(segments / 2, 2)));
        case MeshShape::Capsule:
            return std::make_shared<MeshData>(MeshBuilder::Capsule(size.x * 0.5f, size.y, segments));
        case MeshShape::Plane:
            return std::make_shared<MeshData>(MeshBuilder::Plane(size.x, size.z));
        case MeshShape::Stairs:
            return std::make_shared<MeshData>(MeshBuilder::Stairs(size, steps));
        default:
            return nullptr;
    }
}

}  // namespace

const std::shared_ptr<const MeshData>& MeshRenderer::mesh() {
    // A renderer whose shape is still None is not marked as built, so a shape given later works.
    if (!mesh_ && !built_ && shape != MeshShape::None) {
        built_ = true;
        // Colour is left out because it lives in the material, so differently coloured crates
        // share a mesh. Floats must match exactly, and fields a shape ignores still count.
        ShapeKey key{int(shape), size.x, size.y, size.z, bevel, segments, steps};
        // A new key starts with an empty pointer, so it takes the same path as a mesh that has
        // been freed.
        auto& slot = ShapeCache()[key];
        mesh_ = slot.lock();
        if (!mesh_) {
            mesh_ = BuildShape(shape, size, bevel, segments, steps);
            slot = mesh_;
        }
    }
    return mesh_;
}

void MeshRenderer::Describe(Fields& f) {
    f.Field("shape", shape);
    f.Field("size", size, {.min = 0.001, .doc = "metres; round shapes: x is the diameter, y the height"});
    f.Field("bevel", bevel, {.min = 0, .doc = "metres cut off each edge of a box"});
    f.Field("segments", segments, {.min = 3, .max = 256, .doc = "sides around a round shape"});
    f.Field("steps", steps, {.min = 1, .max = 256, .doc = "steps of a stair"});
    f.Field("colour", material.baseColour, {.min = 0, .max = 1, .doc = "sRGB base colour with alpha"});
    f.Field("emissive", material.emissive, {.min = 0, .doc = "sRGB light given off"});
    f.Field("flatShading", material.flatShading);
    f.Field("transparent", material.transparent);
    f.Field("unlit", material.unlit);
    f.Field("castShadows", material.castShadows);
}

}  // namespace platform
