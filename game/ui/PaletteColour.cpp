#include "game/ui/PaletteColour.h"

#include "game/core/PlayerSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace Orvane {

void PaletteColour::Awake() {
    if (auto* g = gameObject().GetComponent<platform::Graphic>()) {
        authored_ = g->colour;
        known_ = true;
    }
    LateUpdate();
}

void PaletteColour::LateUpdate() {
    if (!known_) return;
    if (auto* g = gameObject().GetComponent<platform::Graphic>()) {
        const glm::vec4 c = PlayerSettings::MeaningColour(authored_);
        // Keep what others did to the alpha (fades) and only swap the hue.
        g->colour = glm::vec4(glm::vec3(c), g->colour.a);
    }
}

}  // namespace Orvane
