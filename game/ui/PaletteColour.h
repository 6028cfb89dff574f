#pragma once
// Keeps a HUD graphic whose colour carries meaning (the health bar's fill) in the player's palette:
// the colour authored on the graphic is the standard one, and PlayerSettings::MeaningColour gives
// its colour-blind-safe counterpart. Follows a change of the setting within a frame.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Orvane {

class PaletteColour : public platform::Component {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec4 authored_{1};
    bool known_ = false;
};

}  // namespace Orvane
