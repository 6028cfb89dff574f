#pragma once
// The sun of a scene: a directional light shining along its object's forward (+Z). The first active
// one found each frame lights the scene and casts the shadows; without one the renderer keeps the
// default late-afternoon sun.
#include "platform/core/Component.h"
#include "platform/render/CameraView.h"

namespace platform {

class Light : public Component {
public:
    glm::vec3 colour{1.0f, 0.84f, 0.62f};  // sRGB
    float intensity = 1.6f;                // >= 0
    float shadowStrength = 0.85f;          // 0..1
    bool shadows = true;

    DirectionalLight Directional() const;
    void Describe(Fields& f) override;
};

}  // namespace platform
