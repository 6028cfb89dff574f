/*
 * Shared base of the layout groups: it exposes the common settings to data, flattens them to
 * floats for change detection, and supplies the padding and alignment geometry.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/data/Fields.h"

namespace platform {

void LayoutGroup::Describe(Fields& f) {
    f.Field("padding", padding, {.min = 0, .doc = "canvas units: left, right, top, bottom"});
    f.Field("childAlignment", childAlignment);
    f.Field("fitToContent", fitToContent, {.doc = "resize along the flow to hold the children"});
}

void LayoutGroup::AppendSettings(std::vector<float>& out) const {
    out.insert(out.end(),
               {padding.x, padding.y, padding.z, padding.w, float(childAlignment), float(fitToContent)});
}

UIRect LayoutGroup::Inner(const UIRect& r) const {
    // The rectangle's origin is its lower left corner, so y moves by the bottom padding (w), not
    // the top (z).
    return {r.x + padding.x, r.y + padding.w, r.w - padding.x - padding.y, r.h - padding.z - padding.w};
}

glm::vec2 LayoutGroup::AlignBlock(const UIRect& inner, glm::vec2 size) const {
    // The anchor value is read as row * 3 + column: 5 gives h = 2 and v = 1, the right edge of the
    // middle row.
    int h = int(childAlignment) % 3, v = int(childAlignment) / 3;
    float x = inner.x + (inner.w - size.x) * 0.5f * float(h);
    // Rows count from the top; canvas y grows upwards.
    float y = inner.yMax() - size.y - (inner.h - size.y) * 0.5f * float(v);
    return {x, y};
}

}  // namespace platform
