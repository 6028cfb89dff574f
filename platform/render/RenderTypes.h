#pragma once
// Small value types shared by the renderer, its CPU-side builders and its callers: opaque handles to
// GPU resources, a screen rectangle, and colours written the way the art sheet writes them (#rrggbb).
#include <cstdint>

#include <glm/glm.hpp>

namespace platform {

// Handles are plain ids; 0 is "none". A handle to a destroyed resource is ignored by the renderer.
struct MeshHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const MeshHandle&) const = default;
};

struct TextureHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

// A rectangle in screen pixels (origin top left, y down) or in texture coordinates (0..1).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const Rect&) const = default;
    Rect Intersect(const Rect& o) const;
};

// 0xRRGGBB as written in the art sheet, to a colour with components 0..1 (still sRGB encoded).
constexpr glm::vec4 Hex(uint32_t rgb, float alpha = 1.0f) {
    return glm::vec4(float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
                     float(rgb & 0xff) / 255.0f, alpha);
}

// The city palette, so levels and effects share one set of colours.
namespace palette {
constexpr glm::vec4 Asphalt = Hex(0x3b3f45);
constexpr glm::vec4 Concrete = Hex(0x9a9c9e);
constexpr glm::vec4 Pavement = Hex(0xb9b2a6);
constexpr glm::vec4 Brick = Hex(0x9c5a43);
constexpr glm::vec4 Rust = Hex(0x8a4b2a);
constexpr glm::vec4 WarehouseGreen = Hex(0x5d6b4f);
constexpr glm::vec4 Wood = Hex(0xa57a4a);
constexpr glm::vec4 Metal = Hex(0x6e7780);
constexpr glm::vec4 Hazard = Hex(0xe0b830);
constexpr glm::vec4 SkyHorizon = Hex(0x8fb7d9);
constexpr glm::vec4 SkyTop = Hex(0x3c6fa8);
}  // namespace palette

}  // namespace platform
