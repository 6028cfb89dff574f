/*
 * Works out the window scale from the canvas settings, converts between screen pixels (origin top
 * left) and canvas units (origin bottom left), and lists root canvases in draw order. The
 * conversions read scale_ and screen_ as the last layout left them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace platform {

namespace {
uint64_t nextOrder = 1;
}  // namespace

void Canvas::Describe(Fields& f) {
    f.Field("sortOrder", sortOrder, {.doc = "higher draws on top"});
    f.Field("referenceResolution", referenceResolution, {.min = 1, .doc = "canvas units at scale 1"});
    f.Field("matchWidthOrHeight", matchWidthOrHeight, {.min = 0, .max = 1, .doc = "0 width .. 1 height"});
}

void Canvas::OnEnable() {
    // Zero means not numbered yet, so a canvas keeps its place among equals when it is enabled
    // again.
    if (order_ == 0) order_ = nextOrder++;
}

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    glm::vec2 ref = glm::max(reference, glm::vec2(1));
    if (screen.x <= 0 || screen.y <= 0) return 1;
    // Blending logarithms makes doubling and halving cancel out: a 2560×360 window against
    // 1280×720 gives lw = 1 and lh = -1, so a match of 0.5 returns 1.
    float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
    float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 p) const { return {p.x / scale_, (screen_.y - p.y) / scale_}; }

glm::vec2 Canvas::CanvasToScreen(glm::vec2 p) const { return {p.x * scale_, screen_.y - p.y * scale_}; }

UIRect Canvas::CanvasToScreen(const UIRect& r) const {
    // With y flipped, the top edge yMax becomes the screen rectangle's y.
    return {r.x * scale_, screen_.y - r.yMax() * scale_, r.w * scale_, r.h * scale_};
}

bool Canvas::IsRoot() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases(const World& world) {
    std::vector<Canvas*> out;
    RootCanvases(world, out);
    return out;
}

void Canvas::RootCanvases(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : world.Enabled<Canvas>())
        if (c->isActiveAndEnabled() && c->IsRoot()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->order_ < b->order_;
    });
}

}  // namespace platform
