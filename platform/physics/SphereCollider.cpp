/*
 * Supplies the sphere's part of a collider: a new radius is announced through ShapeChanged, and
 * FillShape writes the type and unscaled radius into the definition.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/data/Fields.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", radius_, {.min = 0, .doc = "metres, > 0"});
}

void SphereCollider::FillShape(ShapeDef& shape) const {
    shape.type = ShapeType::Sphere;
    shape.radius = radius_;
}

}  // namespace platform
