/*
 * Gathers quads into one vertex array, cut into commands that each cover a run with the same
 * texture and clipping. DrawQuad applies the innermost scissor, so a push must come before the
 * quads it clips and its pop after them.
 */
#include "platform/render/OverlayBatch.h"

#include <spdlog/spdlog.h>

namespace platform {

void OverlayBatch::DrawQuad(const Rect& rect, const Rect& uv, TextureHandle texture,
                            const glm::vec4& colour) {
    if (rect.empty()) return;
    const bool clipped = !scissors_.empty();
    const Rect scissor = clipped ? scissors_.back() : Rect{};
    if (clipped && scissor.empty()) return;  // fully clipped away
    // Only the latest command can grow, which keeps the paint order: textures A, A, B, A make
    // three commands.
    if (commands_.empty() || commands_.back().texture != texture || commands_.back().clipped != clipped ||
        (clipped && !(commands_.back().scissor == scissor))) {
        commands_.push_back(OverlayCommand{texture, scissor, clipped, uint32_t(vertices_.size()), 0});
    }
    const glm::vec2 p0(rect.x, rect.y), p1(rect.right(), rect.bottom());
    const glm::vec2 t0(uv.x, uv.y), t1(uv.right(), uv.bottom());
    OverlayVertex a{p0, t0, colour}, b{{p1.x, p0.y}, {t1.x, t0.y}, colour}, c{p1, t1, colour},
        d{{p0.x, p1.y}, {t0.x, t1.y}, colour};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    commands_.back().vertexCount += 6;
}

void OverlayBatch::PushScissor(const Rect& rect) {
    // Stored already cut to its parent, so the top entry alone describes the clipping.
    scissors_.push_back(scissors_.empty() ? rect : scissors_.back().Intersect(rect));
}

void OverlayBatch::PopScissor() {
    if (scissors_.empty()) {
        // Clear leaves this flag set, so the warning is not repeated each frame.
        if (!warnedPop_) spdlog::warn("overlay: scissor popped more often than pushed");
        warnedPop_ = true;
        return;
    }
    scissors_.pop_back();
}

void OverlayBatch::Clear() {
    vertices_.clear();
    commands_.clear();
    scissors_.clear();
}

}  // namespace platform
