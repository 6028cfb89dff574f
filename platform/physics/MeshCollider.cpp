/*
 * Holds the geometry and turns it into the ShapeDef the physics builds from. A setter stores its
 * value first and then calls ShapeChanged, while FillShape copies out whatever is stored at that
 * time.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/data/Fields.h"

namespace platform {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    // Setting the same value again must not cost a shape change.
    if (convex_ == convex) return;
    convex_ = convex;
    ShapeChanged();
}

void MeshCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("convex", convex_, {.doc = "use the convex hull of the vertices (needed for dynamic bodies)"});
    f.Field("vertices", vertices_, {.doc = "object frame, metres"});
    f.Field("triangles", triangles_,
            {.doc = "three vertex indices per face, clockwise seen from the side rays hit"});
}

// The indices are filled in for a hull too; only the type tells the two apart. An index of -1
// becomes 4294967295.
void MeshCollider::FillShape(ShapeDef& shape) const {
    shape.type = convex_ ? ShapeType::ConvexHull : ShapeType::TriangleMesh;
    shape.points = vertices_;
    shape.indices.clear();
    shape.indices.reserve(triangles_.size());
    // A negative index can only be a data error; it is passed on as out of range and dropped there.
    for (int i : triangles_) shape.indices.push_back(i < 0 ? UINT32_MAX : static_cast<uint32_t>(i));
}

}  // namespace platform
