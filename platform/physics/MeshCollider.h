#pragma once
// A collider from level or model geometry: a triangle mesh (static or kinematic objects) or, with
// `convex`, the convex hull of its vertices (any body). Vertices are in the object's frame; the
// renderer's kit pieces and the level loader hand their geometry over with SetMesh.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
public:
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }  // three indices per face
    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    void Describe(Fields& f) override;

protected:
    void FillShape(ShapeDef& shape) const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace platform
