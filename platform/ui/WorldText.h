#pragma once
// Puts the Text on the same object at a point of the 3D world: each frame the object's position
// (plus `offset`) goes through the camera projection the UI system was given, and the text is drawn
// centred there in a box of `size` reference units, under every canvas. Hidden when the point is
// behind the camera or no projection is set. The target marker's distance ("12 m") is one.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class World;

class WorldText : public Component {
public:
    glm::vec3 offset{0};      // metres, world axes, added to the object's position
    glm::vec2 size{200, 60};  // reference units (pixels at 1280×720)

    void Describe(Fields& f) override;
};

}  // namespace platform
