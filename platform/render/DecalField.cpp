/*
 * Keeps a capped list of marks that age with each Update and leave when their life is up. Adding
 * at the back and erasing from the front keeps the oldest first.
 */
#include "platform/render/DecalField.h"

#include <algorithm>
#include <cmath>

namespace platform {

glm::vec4 Decal::Tint() const {
    // With a fade of 1.5 s and 0.5 s left, alpha is a third of its full value.
    const float left = life - age;
    if (fade <= 0 || left >= fade) return colour;
    return glm::vec4(glm::vec3(colour), colour.a * std::clamp(left / fade, 0.0f, 1.0f));
}

void DecalField::Add(const Decal& decal) {
    const float len = glm::length(decal.normal);
    // The negated comparisons also reject NaN.
    if (!(len > 1e-6f) || !(decal.size > 0) || !(decal.life > 0) || !std::isfinite(len)) return;
    if (capacity_ == 0) return;
    Decal d = decal;
    d.normal /= len;
    d.age = 0;
    // Makes room for one more: 64 marks at capacity 64 lose the first.
    if (decals_.size() >= capacity_)
        decals_.erase(decals_.begin(), decals_.begin() + std::ptrdiff_t(decals_.size() - capacity_ + 1));
    decals_.push_back(d);
}

void DecalField::Update(float dt) {
    if (!(dt > 0)) return;
    for (Decal& d : decals_) d.age += dt;
    std::erase_if(decals_, [](const Decal& d) { return d.age >= d.life; });
}

void DecalField::SetCapacity(size_t maxDecals) {
    capacity_ = maxDecals;
    if (decals_.size() > capacity_)
        decals_.erase(decals_.begin(), decals_.begin() + std::ptrdiff_t(decals_.size() - capacity_));
}

}  // namespace platform
