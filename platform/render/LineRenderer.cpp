/*
 * Makes a LinePath from the component's current settings on each call and lists those settings for
 * Fields.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Transform.h"
#include "platform/data/Fields.h"

namespace platform {

LinePath LineRenderer::Path() const {
    LinePath p;
    p.width = width;
    p.colour = colour;
    p.additive = additive;
    p.points.reserve(positions.size());
    // Only the points go through the transform; the width is copied as it is, in metres.
    for (const glm::vec3& v : positions)
        p.points.push_back(useWorldSpace ? v : transform().TransformPoint(v));
    return p;
}

void LineRenderer::Describe(Fields& f) {
    f.Field("positions", positions);
    f.Field("width", width, {.min = 0, .doc = "metres"});
    f.Field("colour", colour, {.min = 0, .max = 1});
    f.Field("useWorldSpace", useWorldSpace);
    f.Field("additive", additive);
}

}  // namespace platform
