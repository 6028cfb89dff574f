#pragma once
// A capsule collider standing along the object's Y axis: `height` from end to end, caps included.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);  // metres, > 0
    float height() const { return height_; }
    void SetHeight(float height);  // metres, >= 2 radius (smaller heights give a sphere)
    void Describe(Fields& f) override;

protected:
    void FillShape(ShapeDef& shape) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace platform
