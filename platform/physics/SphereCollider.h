#pragma once
// A sphere collider of `radius` around the collider's centre (scaled by the largest axis of the
// object's scale).
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);  // metres, > 0
    void Describe(Fields& f) override;

protected:
    void FillShape(ShapeDef& shape) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
