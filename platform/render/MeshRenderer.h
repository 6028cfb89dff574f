#pragma once
// Draws a mesh with a material where its object is: follows the transform, hidden while the object
// is inactive or the component disabled. The mesh is either given in code (SetMesh, shared between
// many objects) or described in data as one of the level kit's shapes with its size and colour, built
// on first use and shared by every renderer with the same description. Read by RenderSystem.
#include <memory>

#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"

namespace platform {

enum class MeshShape { None, Box, Ramp, Cylinder, Sphere, Capsule, Plane, Stairs };

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const MeshData> mesh, const Material& material)
        : material(material), mesh_(std::move(mesh)) {}

    Material material;

    // The shape description used when no mesh was set in code.
    MeshShape shape = MeshShape::None;
    glm::vec3 size{1};  // metres; cylinder/sphere/capsule: x is the diameter, y the height
    float bevel = 0;    // metres, boxes only
    int segments = 12;  // round shapes: sides around, 3..256
    int steps = 4;      // stairs: 1..256

    void SetMesh(std::shared_ptr<const MeshData> mesh) { mesh_ = std::move(mesh); }
    // The mesh to draw: the one set in code, else the described shape; null when there is neither.
    const std::shared_ptr<const MeshData>& mesh();

    void Describe(Fields& f) override;

private:
    std::shared_ptr<const MeshData> mesh_;
    bool built_ = false;
};

}  // namespace platform

ORVANE_ENUM_NAMES(platform::MeshShape, "MeshShape",
                  {{"None", 0},
                   {"Box", 1},
                   {"Ramp", 2},
                   {"Cylinder", 3},
                   {"Sphere", 4},
                   {"Capsule", 5},
                   {"Plane", 6},
                   {"Stairs", 7}});
