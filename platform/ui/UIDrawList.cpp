/*
 * Records drawing commands in call order while keeping a count of quads and of open clips, which
 * Clear resets together with the list.
 */
#include "platform/ui/UIDrawList.h"

namespace platform {

void UIDrawList::AddQuad(const UIRect& rect, const UIRect& uv, uint32_t texture, const glm::vec4& colour) {
    // Fully transparent or empty quads cost the renderer and show nothing.
    if (rect.w <= 0 || rect.h <= 0 || colour.a <= 0) return;
    commands_.push_back({UIDrawCommand::Kind::Quad, rect, uv, texture, colour});
    ++quads_;
}

void UIDrawList::PushClip(const UIRect& rect) {
    commands_.push_back({UIDrawCommand::Kind::PushClip, rect, {}, 0, {}});
    ++depth_;
}

void UIDrawList::PopClip() {
    // An unmatched pop is dropped, so the depth does not go below zero.
    if (depth_ == 0) return;
    commands_.push_back({UIDrawCommand::Kind::PopClip, {}, {}, 0, {}});
    --depth_;
}

void UIDrawList::Clear() {
    commands_.clear();
    quads_ = 0;
    depth_ = 0;
}

}  // namespace platform
