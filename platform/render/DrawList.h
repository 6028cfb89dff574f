#pragma once
// The draw items of one frame and the order they are drawn in. Opaque items go first, grouped by
// texture and mesh (fewer state changes) and near to far within a group's key (less overdraw);
// transparent items follow far to near so blending is correct. Kept free of GL so it can be tested.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace platform {

struct DrawItem {
    MeshHandle mesh;
    Material material;
    glm::mat4 world{1};
    uint32_t layer = 0;  // 0..31, matched against a camera's culling mask
};

class DrawList {
public:
    void Clear() { items_.clear(); }
    void Add(const DrawItem& item) { items_.push_back(item); }
    const std::vector<DrawItem>& items() const { return items_; }

    // Indices into items() in draw order for a camera at `eye` that sees `cullingMask`.
    std::vector<uint32_t> Order(const glm::vec3& eye, uint32_t cullingMask = 0xffffffffu) const;

private:
    std::vector<DrawItem> items_;
};

}  // namespace platform
