/*
 * Picks the items one camera can see and returns their indices in draw order, leaving the stored
 * items untouched so several cameras can share one list. Distances are squared, which sorts the
 * same without a root.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

namespace platform {

std::vector<uint32_t> DrawList::Order(const glm::vec3& eye, uint32_t cullingMask) const {
    struct Keyed {
        uint64_t key;
        float distance;
        uint32_t index;
    };
    std::vector<Keyed> opaque, transparent;
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const DrawItem& d = items_[i];
        // The layer test comes first because shifting a 32-bit one by 32 or more is undefined.
        // Mask 5 lets layers 0 and 2 through.
        if (!d.mesh || d.layer > 31 || !(cullingMask & (1u << d.layer))) continue;
        glm::vec3 centre(d.world[3]);
        glm::vec3 delta = centre - eye;
        float dist2 = glm::dot(delta, delta);
        // Texture 2 with mesh 5 gets key 0x200000005, after the meshes of texture 1.
        if (d.material.transparent)
            transparent.push_back({0, dist2, i});
        else
            opaque.push_back({(uint64_t(d.material.texture.id) << 32) | d.mesh.id, dist2, i});
    }
    std::stable_sort(opaque.begin(), opaque.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Keyed& a, const Keyed& b) { return a.distance > b.distance; });
    std::vector<uint32_t> out;
    out.reserve(opaque.size() + transparent.size());
    for (const Keyed& k : opaque) out.push_back(k.index);
    for (const Keyed& k : transparent) out.push_back(k.index);
    return out;
}

}  // namespace platform
