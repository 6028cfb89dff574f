#pragma once
// A camera on a scene object: looks along the object's forward (+Z) from its position. Several may be
// active; they are drawn in order of `depth` (lower first), each clearing as asked, so a weapon or
// scope camera can draw over the main one. Game code reads the lens (fieldOfView for zoom) and turns
// screen points into rays for aiming and world points into screen points for floating labels.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"
#include "platform/render/CameraView.h"

namespace platform {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60;      // degrees, vertical, 1..179
    float nearClipPlane = 0.1f;  // metres, > 0
    float farClipPlane = 500;    // metres, > nearClipPlane
    float depth = 0;             // draw order: lower first
    Rect viewport{0, 0, 1, 1};   // fraction of the window, origin top left
    CameraClear clear = CameraClear::Sky;
    uint32_t cullingMask = 0xffffffffu;

    CameraView View() const;
    // Through a pixel of a screen of `screen` pixels (origin top left).
    Ray ScreenPointToRay(const glm::vec2& pixel, const glm::ivec2& screen) const;
    // Pixel position (origin top left) and z = distance in front of the camera in metres (negative:
    // behind it, where the pixel is meaningless).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::ivec2& screen) const;

    // The active camera tagged "MainCamera", else the active one with the lowest depth; null if none.
    static Camera* Main(World& world);

    void Describe(Fields& f) override;
};

}  // namespace platform

ORVANE_ENUM_NAMES(platform::CameraClear, "CameraClear", {{"Sky", 0}, {"DepthOnly", 1}, {"Nothing", 2}});
