#pragma once
// One camera's view for a frame, as the renderer needs it: pose, lens, the part of the window it
// covers and the order it is drawn in. The scene Camera component fills one of these every frame.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/RenderTypes.h"

namespace platform {

enum class CameraClear { Sky, DepthOnly, Nothing };

struct CameraView {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};  // looks along rotation * +Z, up is rotation * +Y
    float fieldOfView = 60;          // degrees, vertical, 1 .. 179
    float nearClip = 0.1f;           // metres, > 0
    float farClip = 500;             // metres, > nearClip
    Rect viewport{0, 0, 1, 1};       // fraction of the window, origin top left
    int priority = 0;                // lower is drawn first; later cameras draw over earlier ones
    CameraClear clear = CameraClear::Sky;
    uint32_t cullingMask = 0xffffffffu;  // layers this camera sees (bit per layer 0..31)

    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;  // aspect = width / height of the viewport in pixels
};

// The sun. Direction is where the light travels (from the sun towards the ground).
struct DirectionalLight {
    glm::vec3 direction{-0.7f, -0.5f, 0.5f};
    glm::vec3 colour{1.0f, 0.84f, 0.62f};  // sRGB
    float intensity = 1.6f;                // >= 0
    float shadowStrength = 0.85f;          // 0 (no shadow) .. 1 (full shadow)
    bool shadows = true;
};

}  // namespace platform
