#pragma once
// How an immediate label looks: size in reference units (scaled with the window like a canvas),
// colour, alignment in its box, bold, and an outline or shadow for reading over the 3D view.
#include <glm/glm.hpp>

#include "platform/ui/TextLayout.h"
#include "platform/ui/UIRect.h"

namespace platform {

struct LabelStyle {
    float size = 18;  // reference units (pixels at 1280×720)
    glm::vec4 colour = uicolours::kText;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;
    bool outline = true;
    bool shadow = false;
};

}  // namespace platform
