/*
 * Holds a capsule's radius and height, announces a change to either through ShapeChanged only when
 * the value differs, and copies both into a ShapeDef.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/data/Fields.h"

namespace platform {

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", radius_, {.min = 0, .doc = "metres, > 0"});
    f.Field("height", height_, {.min = 0, .doc = "end to end along Y, caps included, metres"});
}

// The height goes out as stored, even when it is below twice the radius.
void CapsuleCollider::FillShape(ShapeDef& shape) const {
    shape.type = ShapeType::Capsule;
    shape.radius = radius_;
    shape.height = height_;
}

}  // namespace platform
