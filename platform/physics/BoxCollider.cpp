/*
 * Holds a box's edge lengths, announces a change through ShapeChanged only when the value differs,
 * and copies them into a ShapeDef on request.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/Fields.h"

namespace platform {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("size", size_, {.doc = "edge lengths, object frame, metres, each > 0"});
}

void BoxCollider::FillShape(ShapeDef& shape) const {
    shape.type = ShapeType::Box;
    shape.size = size_;
}

}  // namespace platform
