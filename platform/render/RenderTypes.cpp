/*
 * Overlaps two rectangles, clamping a negative extent to zero, so ones that miss give an empty
 * result.
 */
#include "platform/render/RenderTypes.h"

#include <algorithm>

namespace platform {

Rect Rect::Intersect(const Rect& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    return Rect{l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
}

}  // namespace platform
