#pragma once
// A box collider: `size` edge lengths around the collider's centre, in the object's frame.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);  // metres, each > 0
    void Describe(Fields& f) override;

protected:
    void FillShape(ShapeDef& shape) const override;

private:
    glm::vec3 size_{1};
};

}  // namespace platform
