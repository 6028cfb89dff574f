/*
 * Combines a graphic's own settings with the state left by layout, giving its final colour and its
 * hit area.
 */
#include "platform/ui/Graphic.h"

#include "platform/data/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Graphic::Describe(Fields& f) {
    f.Field("colour", colour, {.min = 0, .max = 1, .doc = "RGBA 0..1"});
    f.Field("raycastTarget", raycastTarget, {.doc = "false: decoration that never takes a pointer"});
}

glm::vec4 Graphic::DrawColour() const {
    glm::vec4 c = colour * tint_;
    c.a *= groupAlpha_;
    return c;
}

bool Graphic::HitTest(glm::vec2 p) const {
    // Before layout has assigned a rectangle, nothing hits.
    if (!rect_ || !rect_->rect().Contains(p)) return false;
    return !clipped_ || clip_.Contains(p);
}

}  // namespace platform
