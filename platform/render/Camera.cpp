/*
 * Turns a scene camera into the plain view the renderer uses, converts between window pixels and
 * world space, and picks the main camera. Both conversions build their matrices from View(), so
 * they follow the current transform and lens, and they undo each other's viewport mapping.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace platform {

CameraView Camera::View() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.viewport = viewport;
    // Scaled before truncation so fractional depths keep their order: 1.5 becomes 1500. Depths
    // less than 0.001 apart can end up equal.
    v.priority = int(depth * 1000.0f);
    v.clear = clear;
    v.cullingMask = cullingMask;
    return v;
}

namespace {

// At least one pixel each way, so an empty viewport or a minimised window causes no division by
// zero in the callers.
glm::vec2 ViewportPixels(const Rect& v, const glm::ivec2& screen) {
    return glm::max(glm::vec2(v.w * float(screen.x), v.h * float(screen.y)), glm::vec2(1));
}

}  // namespace

Ray Camera::ScreenPointToRay(const glm::vec2& pixel, const glm::ivec2& screen) const {
    const CameraView v = View();
    const glm::vec2 size = ViewportPixels(viewport, screen);
    const glm::vec2 origin(viewport.x * float(screen.x), viewport.y * float(screen.y));
    // Maps the viewport to -1..1 and flips y, since pixels count down and clip space counts up.
    // With a full 800 x 600 viewport, pixel (200, 150) gives (-0.5, 0.5).
    const glm::vec2 ndc((pixel.x - origin.x) / size.x * 2 - 1, 1 - (pixel.y - origin.y) / size.y * 2);
    const glm::mat4 inv = glm::inverse(v.Projection(size.x / size.y) * v.View());
    // The same point on the near (-1) and far (1) planes; after the divide by w they span the ray,
    // which therefore starts on the near plane and not at the camera.
    glm::vec4 a = inv * glm::vec4(ndc, -1, 1), b = inv * glm::vec4(ndc, 1, 1);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return Ray{pa, glm::normalize(pb - pa)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::ivec2& screen) const {
    const CameraView v = View();
    const glm::vec2 size = ViewportPixels(viewport, screen);
    const glm::vec4 clip = v.Projection(size.x / size.y) * v.View() * glm::vec4(world, 1);
    const float ahead = glm::dot(world - v.position, v.rotation * glm::vec3(0, 0, 1));
    // Keeps the divide finite for points level with the camera, where w is about zero.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {viewport.x * float(screen.x) + (ndc.x * 0.5f + 0.5f) * size.x,
            viewport.y * float(screen.y) + (0.5f - ndc.y * 0.5f) * size.y, ahead};
}

// Asked by every floating bar and label each frame, so it reads the world's list of enabled cameras
// instead of searching the scene; ties go the way the search would have found them (hierarchy order).
Camera* Camera::Main(World& world) {
    Camera* best = nullptr;
    bool bestTagged = false;
    for (Camera* c : world.Enabled<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        const bool tagged = c->gameObject().CompareTag("MainCamera");
        bool better = !best;
        // The tag outranks depth: a tagged camera replaces an untagged one even if its depth is
        // higher. Between two tagged cameras depth is ignored and hierarchy order decides.
        if (best && tagged != bestTagged)
            better = tagged;
        else if (best && tagged)
            better = HierarchyBefore(c->transform(), best->transform());
        else if (best)
            better = c->depth < best->depth ||
                     (c->depth == best->depth && HierarchyBefore(c->transform(), best->transform()));
        if (better) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

void Camera::Describe(Fields& f) {
    f.Field("fieldOfView", fieldOfView, {.min = 1, .max = 179, .doc = "degrees, vertical"});
    f.Field("nearClipPlane", nearClipPlane, {.min = 0.001, .doc = "metres"});
    f.Field("farClipPlane", farClipPlane, {.min = 0.01, .doc = "metres"});
    f.Field("depth", depth, {.doc = "draw order, lower first"});
    f.Field("clear", clear);
}

}  // namespace platform
