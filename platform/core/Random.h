#pragma once
// One seedable generator per world, so a headless run with the same seed replays exactly. Our own
// distributions (not the standard library's) keep results identical across compilers.
#include <cstdint>

#include <glm/glm.hpp>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 0x0a11ce5eedULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();                       // 64 random bits
    float Value();                         // [0, 1]
    float Range(float min, float max);     // [min, max]
    int Range(int min, int maxExclusive);  // [min, maxExclusive), min when the range is empty
    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();
    glm::vec2 InsideUnitCircle();

private:
    uint64_t s_[4];
};

}  // namespace platform
