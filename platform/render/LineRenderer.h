#pragma once
// A polyline drawn as a camera-facing ribbon of fixed width: tracers, aim and laser lines, ropes.
// Points are world positions, or local to the object when useWorldSpace is false (they then follow
// the object). Hidden while the object is inactive.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/LineBatch.h"

namespace platform {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;  // metres
    float width = 0.05f;               // metres, > 0
    glm::vec4 colour{1};               // sRGB with alpha
    bool useWorldSpace = true;
    bool additive = false;

    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    // The world-space path to draw this frame.
    LinePath Path() const;
    void Describe(Fields& f) override;
};

}  // namespace platform
