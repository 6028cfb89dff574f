#pragma once
// What the UI draws in one frame, in order: quads in screen pixels (origin top left, y down) with a
// texture rectangle and a colour, and clip rectangles pushed and popped around masked content. The
// UI builds it headless; a small adapter hands it to the renderer's 2D batch, so every widget can be
// tested without GL. Texture ids are UITextures ids (0 = a plain colour quad).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UIRect.h"

namespace platform {

struct UIDrawCommand {
    enum class Kind { Quad, PushClip, PopClip };
    Kind kind = Kind::Quad;
    UIRect rect;            // screen pixels: the quad, or the clip rectangle
    UIRect uv{0, 0, 1, 1};  // texture rectangle 0..1, v down
    uint32_t texture = 0;   // UITextures id; 0 draws `colour` flat
    glm::vec4 colour{1};    // straight alpha, 0..1
};

class UIDrawList {
public:
    void AddQuad(const UIRect& rect, const UIRect& uv, uint32_t texture, const glm::vec4& colour);
    void AddQuad(const UIRect& rect, const glm::vec4& colour) { AddQuad(rect, {0, 0, 1, 1}, 0, colour); }
    // Clips what follows to `rect` intersected with the current clip, until the matching PopClip.
    void PushClip(const UIRect& rect);
    void PopClip();
    void Clear();

    const std::vector<UIDrawCommand>& commands() const { return commands_; }
    size_t quadCount() const { return quads_; }
    int clipDepth() const { return depth_; }

private:
    std::vector<UIDrawCommand> commands_;
    size_t quads_ = 0;
    int depth_ = 0;
};

}  // namespace platform
