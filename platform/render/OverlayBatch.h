#pragma once
// The 2D batch the UI draws through: textured or coloured quads in screen pixels (origin top left,
// y down, drawable pixels of the window), clipped by a stack of scissor rectangles, drawn after the
// 3D view in the order they were added. The UI calls DrawQuad for every widget and glyph; the renderer
// draws and clears the batch at the end of each frame. GL-free so its batching can be tested.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace platform {

struct OverlayVertex {
    glm::vec2 position;  // pixels
    glm::vec2 uv;
    glm::vec4 colour;  // straight alpha
};

// A run of quads sharing one texture and one clip rectangle.
struct OverlayCommand {
    TextureHandle texture;  // none: plain colour
    Rect scissor;           // pixels; empty size means "clip everything"
    bool clipped = false;   // false: no scissor at all
    uint32_t firstVertex = 0, vertexCount = 0;
};

class OverlayBatch {
public:
    // `uv` is the rectangle of the texture to show (0..1, v down); a quad with no texture is a filled
    // rectangle of `colour`. An A8 texture reads as white with the texel as alpha (glyphs).
    void DrawQuad(const Rect& rect, const Rect& uv, TextureHandle texture, const glm::vec4& colour);
    void DrawQuad(const Rect& rect, const glm::vec4& colour) { DrawQuad(rect, Rect{0, 0, 1, 1}, {}, colour); }

    // Clips what follows to `rect` within the current clip; PopScissor restores the previous clip.
    // Popping more than was pushed is ignored (and logged once), so a UI bug cannot crash the frame.
    void PushScissor(const Rect& rect);
    void PopScissor();
    int scissorDepth() const { return int(scissors_.size()); }

    void Clear();
    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    const std::vector<OverlayCommand>& commands() const { return commands_; }

private:
    std::vector<OverlayVertex> vertices_;
    std::vector<OverlayCommand> commands_;
    std::vector<Rect> scissors_;
    bool warnedPop_ = false;
};

}  // namespace platform
