#pragma once
// Flat marks laid on surfaces (bullet holes, scorch marks): round soft discs that lie on the surface
// they were put on, stay for their life and fade out over its last part. Like the particles they live
// in the world's RenderSystem, not on the object that made them, so a mark outlasts the 1 s impact
// effect that left it. The number alive is capped; over the cap the oldest go first, so a long burst
// keeps its newest holes. Independent of GL, so tests check it headless.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct Decal {
    glm::vec3 position{0};         // metres, centre of the disc (already lifted off the surface)
    glm::vec3 normal{0, 0, 1};     // the way the disc faces, unit length
    float size = 0.06f;            // metres across, > 0
    glm::vec4 colour{0, 0, 0, 1};  // sRGB with alpha
    float life = 10;               // seconds, > 0
    float fade = 1;                // seconds at the end of the life over which it fades out, >= 0
    float age = 0;                 // seconds

    // The colour with the fade applied.
    glm::vec4 Tint() const;
};

class DecalField {
public:
    static constexpr size_t kDefaultCapacity = 64;

    // Adds a mark; one with a zero-length normal, a size or life that is not positive is dropped.
    void Add(const Decal& decal);
    void Update(float dt);  // seconds, >= 0
    void Clear() { decals_.clear(); }
    const std::vector<Decal>& decals() const { return decals_; }

    void SetCapacity(size_t maxDecals);
    size_t capacity() const { return capacity_; }

private:
    std::vector<Decal> decals_;  // oldest first
    size_t capacity_ = kDefaultCapacity;
};

}  // namespace platform
