#pragma once
// CPU-simulated billboard particles for the game's effects. Bursts are emitted by preset name
// ("MuzzleFlash", "Sparks", "Smoke", "Explosion", "Dust", "Splinters"; the blasts' "Fire", "Flash"
// and "Debris"); each particle moves under gravity and drag and fades and grows over its life. The
// renderer draws the live particles as camera-facing quads, additive ones glowing, the others alpha
// blended. Owned by the render bridge (one per world) or by a test; independent of GL and seeded, so a
// replay gives the same particles.
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct Particle {
    glm::vec3 position{0};                   // metres
    glm::vec3 velocity{0};                   // metres per second
    glm::vec4 colourStart{1}, colourEnd{1};  // sRGB with alpha
    float sizeStart = 0.1f, sizeEnd = 0.1f;  // metres across
    float life = 1;                          // seconds, > 0
    float age = 0;                           // seconds
    float gravity = 0;                       // metres per second squared along -Y (negative rises)
    float drag = 0;                          // per second
    bool additive = false;

    float t() const { return age / life; }
    glm::vec4 colour() const;
    float size() const;
};

// One layer of a burst: how many particles and the ranges they are drawn from.
struct ParticleBurst {
    int count = 10;
    float speedMin = 1, speedMax = 3;  // metres per second
    float spread = 180;                // degrees from the burst direction (180: all round)
    float lifeMin = 0.3f, lifeMax = 0.6f;
    float sizeStart = 0.1f, sizeEnd = 0.2f, sizeJitter = 0.3f;  // metres; jitter is a fraction
    glm::vec4 colourStart{1}, colourEnd{1, 1, 1, 0};
    float gravity = 0, drag = 0;
    float offset = 0;  // metres along the direction the particles start from
    bool additive = false;
};

class ParticleField {
public:
    explicit ParticleField(uint64_t seed = 1);

    // Emits a named burst at `position` towards `direction`. `scale` multiplies the counts (the
    // quality level's multiplier is applied on top). Returns false for an unknown name.
    bool Emit(std::string_view preset, const glm::vec3& position, const glm::vec3& direction = {0, 1, 0},
              float scale = 1);
    void Emit(const ParticleBurst& burst, const glm::vec3& position, const glm::vec3& direction,
              float scale = 1);
    // The layers of a named preset; empty for an unknown name.
    static std::vector<ParticleBurst> Preset(std::string_view name);

    void Update(float dt);  // seconds, >= 0
    void Clear() { particles_.clear(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void SetMultiplier(float m) { multiplier_ = m > 0 ? m : 0; }
    void SetCapacity(int maxParticles) { capacity_ = maxParticles > 0 ? size_t(maxParticles) : 0; }
    size_t capacity() const { return capacity_; }

private:
    float Uniform(float lo, float hi);
    glm::vec3 Direction(const glm::vec3& axis, float spreadDegrees);

    std::vector<Particle> particles_;
    std::mt19937_64 rng_;
    float multiplier_ = 1;
    size_t capacity_ = 2000;
};

}  // namespace platform
