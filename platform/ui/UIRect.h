#pragma once
// A rectangle in one of the UI's two spaces. Canvas space: canvas units (reference pixels at
// 1280×720), origin bottom left, y up — what RectTransforms and layout speak. Screen space: window
// pixels, origin top left, y down — what the draw list, pointers and the immediate labels speak.
// `x, y` is always the corner with the smallest coordinates.
#include <algorithm>

#include <glm/glm.hpp>

namespace platform {

struct UIRect {
    float x = 0, y = 0, w = 0, h = 0;

    float xMax() const { return x + w; }
    float yMax() const { return y + h; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + w, y + h}; }
    glm::vec2 size() const { return {w, h}; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool empty() const { return w <= 0 || h <= 0; }
    // Half-open on the far edges so two touching rectangles never both contain a point.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    UIRect Intersect(const UIRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const UIRect&) const = default;
};

// 0xRRGGBB from the art sheet to a colour with components 0..1.
constexpr glm::vec4 UIColour(unsigned rgb, float alpha = 1.0f) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
            alpha};
}

// The interface palette: dark translucent panels, one accent, danger and success.
namespace uicolours {
inline constexpr glm::vec4 kPanel = UIColour(0x141820, 0.8f);
inline constexpr glm::vec4 kAccent = UIColour(0xf2a93b);
inline constexpr glm::vec4 kDanger = UIColour(0xd64541);
inline constexpr glm::vec4 kSuccess = UIColour(0x4caf50);
inline constexpr glm::vec4 kText = UIColour(0xf4f4f4);
}  // namespace uicolours

}  // namespace platform
