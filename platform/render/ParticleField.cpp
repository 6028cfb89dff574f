#include "platform/render/ParticleField.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include <spdlog/spdlog.h>

namespace platform {

glm::vec4 Particle::colour() const { return glm::mix(colourStart, colourEnd, glm::clamp(t(), 0.0f, 1.0f)); }

float Particle::size() const { return glm::mix(sizeStart, sizeEnd, glm::clamp(t(), 0.0f, 1.0f)); }

ParticleField::ParticleField(uint64_t seed) : rng_(seed) {}

float ParticleField::Uniform(float lo, float hi) {
    // Our own mapping of the raw draws, so every standard library replays the same effects.
    double u = double(rng_() >> 11) * (1.0 / 9007199254740992.0);
    return lo + float(u) * (hi - lo);
}

glm::vec3 ParticleField::Direction(const glm::vec3& axisIn, float spreadDegrees) {
    float len = glm::length(axisIn);
    glm::vec3 axis = len > 1e-6f ? axisIn / len : glm::vec3(0, 1, 0);
    // Uniform on the spherical cap within `spread` of the axis.
    float cosMax = std::cos(glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f)));
    float z = Uniform(cosMax, 1.0f);
    float phi = Uniform(0, glm::two_pi<float>());
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    glm::vec3 v = glm::cross(axis, u);
    return axis * z + u * (r * std::cos(phi)) + v * (r * std::sin(phi));
}

std::vector<ParticleBurst> ParticleField::Preset(std::string_view name) {
    auto burst = [](int count, float s0, float s1, float spread, float l0, float l1, float size0, float size1,
                    glm::vec4 c0, glm::vec4 c1, float gravity, float drag, bool additive) {
        ParticleBurst b;
        b.count = count;
        b.speedMin = s0;
        b.speedMax = s1;
        b.spread = spread;
        b.lifeMin = l0;
        b.lifeMax = l1;
        b.sizeStart = size0;
        b.sizeEnd = size1;
        b.colourStart = c0;
        b.colourEnd = c1;
        b.gravity = gravity;
        b.drag = drag;
        b.additive = additive;
        return b;
    };
    const glm::vec4 flash(1.0f, 0.85f, 0.45f, 1.0f), ember(1.0f, 0.45f, 0.1f, 0.0f);
    if (name == "MuzzleFlash")
        // Bright and short: a fat core plus a few streaks along the barrel.
        return {burst(3, 0.0f, 0.5f, 10, 0.04f, 0.06f, 0.35f, 0.2f, flash, ember, 0, 0, true),
                burst(5, 4.0f, 9.0f, 12, 0.04f, 0.08f, 0.12f, 0.05f, flash, ember, 0, 2, true)};
    if (name == "Sparks")
        return {burst(14, 3.0f, 8.0f, 60, 0.2f, 0.45f, 0.05f, 0.02f, glm::vec4(1.0f, 0.9f, 0.5f, 1),
                      glm::vec4(1.0f, 0.4f, 0.1f, 0), 9.8f, 1.5f, true)};
    if (name == "Smoke")
        return {burst(10, 0.3f, 1.0f, 35, 2.0f, 3.5f, 0.5f, 2.2f, glm::vec4(0.42f, 0.42f, 0.42f, 0.55f),
                      glm::vec4(0.55f, 0.55f, 0.55f, 0.0f), -0.4f, 0.8f, false)};
    if (name == "Dust")
        return {burst(8, 0.4f, 1.4f, 70, 0.6f, 1.1f, 0.15f, 0.7f, glm::vec4(0.73f, 0.69f, 0.62f, 0.6f),
                      glm::vec4(0.73f, 0.69f, 0.62f, 0.0f), 0.5f, 2.5f, false)};
    if (name == "Splinters")
        return {burst(10, 2.0f, 5.0f, 55, 0.4f, 0.7f, 0.06f, 0.05f, glm::vec4(0.65f, 0.48f, 0.29f, 1),
                      glm::vec4(0.55f, 0.4f, 0.25f, 0.0f), 9.8f, 0.5f, false)};
    // The weapons' effects: one preset per effect template, named alike.
    if (name == "MuzzleFlashLarge")
        // Heavy rifles and shotguns: a bigger star, a side blast and a wisp of smoke that hangs.
        return {burst(4, 0.0f, 0.6f, 12, 0.05f, 0.08f, 0.6f, 0.35f, flash, ember, 0, 0, true),
                burst(8, 5.0f, 11.0f, 14, 0.05f, 0.09f, 0.18f, 0.07f, flash, ember, 0, 2, true),
                burst(6, 2.0f, 4.0f, 80, 0.04f, 0.07f, 0.14f, 0.06f, flash, ember, 0, 4, true),
                burst(4, 0.3f, 1.0f, 25, 0.5f, 0.9f, 0.12f, 0.5f, glm::vec4(0.6f, 0.6f, 0.58f, 0.35f),
                      glm::vec4(0.7f, 0.7f, 0.68f, 0.0f), -0.3f, 2.0f, false)};
    if (name == "HitBlood")
        return {burst(12, 0.8f, 2.8f, 50, 0.25f, 0.5f, 0.05f, 0.03f, glm::vec4(0.55f, 0.04f, 0.05f, 1),
                      glm::vec4(0.35f, 0.02f, 0.03f, 0.0f), 9.8f, 1.0f, false),
                burst(4, 0.2f, 0.7f, 60, 0.25f, 0.45f, 0.1f, 0.35f, glm::vec4(0.6f, 0.06f, 0.07f, 0.7f),
                      glm::vec4(0.45f, 0.03f, 0.04f, 0.0f), 0.5f, 3.0f, false)};
    if (name == "ImpactMetal")
        // Bright sparks that bounce off and a hot flash at the hit.
        return {burst(16, 3.0f, 9.0f, 65, 0.15f, 0.4f, 0.04f, 0.015f, glm::vec4(1.0f, 0.92f, 0.55f, 1),
                      glm::vec4(1.0f, 0.4f, 0.1f, 0), 9.8f, 1.5f, true),
                burst(1, 0.0f, 0.0f, 0, 0.05f, 0.06f, 0.18f, 0.1f, flash, ember, 0, 0, true),
                burst(3, 0.2f, 0.6f, 50, 0.3f, 0.5f, 0.06f, 0.22f, glm::vec4(0.45f, 0.46f, 0.48f, 0.4f),
                      glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), -0.2f, 2.5f, false)};
    if (name == "ImpactWood")
        // Splinters thrown out and falling, over a puff of pale wood dust.
        return {burst(10, 1.5f, 4.5f, 55, 0.45f, 0.8f, 0.045f, 0.04f, glm::vec4(0.78f, 0.6f, 0.38f, 1),
                      glm::vec4(0.6f, 0.44f, 0.26f, 0.0f), 9.8f, 0.6f, false),
                burst(4, 0.3f, 0.9f, 50, 0.4f, 0.7f, 0.08f, 0.3f, glm::vec4(0.76f, 0.63f, 0.45f, 0.55f),
                      glm::vec4(0.76f, 0.63f, 0.45f, 0.0f), 0.3f, 3.0f, false)};
    if (name == "ImpactBrick")
        // Red-brown dust that hangs a moment and a few chips that drop.
        return {burst(7, 0.4f, 1.3f, 55, 0.6f, 1.0f, 0.1f, 0.45f, glm::vec4(0.66f, 0.45f, 0.36f, 0.6f),
                      glm::vec4(0.7f, 0.55f, 0.47f, 0.0f), 0.4f, 2.5f, false),
                burst(7, 1.5f, 4.0f, 50, 0.35f, 0.6f, 0.035f, 0.03f, glm::vec4(0.61f, 0.35f, 0.26f, 1),
                      glm::vec4(0.5f, 0.3f, 0.22f, 0.0f), 9.8f, 0.5f, false)};
    if (name == "ImpactWater")
        // A thin column of spray that falls back, and droplets round it.
        return {burst(12, 2.0f, 4.5f, 18, 0.4f, 0.7f, 0.06f, 0.09f, glm::vec4(0.85f, 0.92f, 0.97f, 0.8f),
                      glm::vec4(0.8f, 0.88f, 0.95f, 0.0f), 9.8f, 0.4f, false),
                burst(10, 1.0f, 2.5f, 70, 0.3f, 0.55f, 0.04f, 0.03f, glm::vec4(0.8f, 0.9f, 0.97f, 0.9f),
                      glm::vec4(0.75f, 0.85f, 0.95f, 0.0f), 9.8f, 0.5f, false),
                burst(3, 0.1f, 0.4f, 80, 0.4f, 0.7f, 0.15f, 0.45f, glm::vec4(0.92f, 0.96f, 1.0f, 0.5f),
                      glm::vec4(0.9f, 0.95f, 1.0f, 0.0f), 0, 2.0f, false)};
    if (name == "ImpactGlass")
        // Glinting shards that fall fast, with a white glint at the hole.
        return {burst(14, 1.5f, 4.5f, 60, 0.4f, 0.8f, 0.04f, 0.03f, glm::vec4(0.8f, 0.92f, 1.0f, 0.9f),
                      glm::vec4(0.7f, 0.85f, 0.95f, 0.0f), 9.8f, 0.3f, true),
                burst(1, 0.0f, 0.0f, 0, 0.05f, 0.07f, 0.16f, 0.08f, glm::vec4(0.9f, 0.95f, 1.0f, 1),
                      glm::vec4(0.6f, 0.8f, 1.0f, 0), 0, 0, true)};
    if (name == "ImpactDirt")
        // Grey-brown puffs off asphalt and concrete, and grit that drops.
        return {burst(8, 0.4f, 1.5f, 60, 0.6f, 1.1f, 0.12f, 0.55f, glm::vec4(0.6f, 0.57f, 0.52f, 0.6f),
                      glm::vec4(0.66f, 0.63f, 0.58f, 0.0f), 0.4f, 2.5f, false),
                burst(6, 1.2f, 3.5f, 45, 0.3f, 0.55f, 0.03f, 0.025f, glm::vec4(0.35f, 0.34f, 0.32f, 1),
                      glm::vec4(0.3f, 0.29f, 0.27f, 0.0f), 9.8f, 0.5f, false)};
    if (name == "ImpactMiss")
        // A surface of unknown make: a small grey puff and a couple of sparks.
        return {burst(5, 0.3f, 1.1f, 60, 0.5f, 0.9f, 0.1f, 0.4f, glm::vec4(0.62f, 0.62f, 0.6f, 0.55f),
                      glm::vec4(0.66f, 0.66f, 0.64f, 0.0f), 0.3f, 2.5f, false),
                burst(4, 2.0f, 6.0f, 60, 0.12f, 0.3f, 0.035f, 0.015f, glm::vec4(1.0f, 0.9f, 0.55f, 1),
                      glm::vec4(1.0f, 0.45f, 0.1f, 0), 9.8f, 1.5f, true)};
    if (name == "Explosion")
        // Orange fire that burns out fast, black smoke that lingers, and a spray of sparks.
        return {burst(24, 2.0f, 6.0f, 180, 0.35f, 0.7f, 1.0f, 2.6f, glm::vec4(1.0f, 0.62f, 0.2f, 1),
                      glm::vec4(0.8f, 0.2f, 0.05f, 0), -1.0f, 3.0f, true),
                burst(18, 0.8f, 2.5f, 180, 2.5f, 4.5f, 1.2f, 4.0f, glm::vec4(0.12f, 0.11f, 0.1f, 0.75f),
                      glm::vec4(0.3f, 0.29f, 0.28f, 0.0f), -0.6f, 1.2f, false),
                burst(20, 6.0f, 14.0f, 180, 0.4f, 0.9f, 0.07f, 0.03f, glm::vec4(1.0f, 0.85f, 0.4f, 1),
                      glm::vec4(1.0f, 0.35f, 0.05f, 0), 9.8f, 1.0f, true)};
    if (name == "Fire")
        // One lick of flame (a burning wreck emits it again and again): glowing tongues that rise and
        // shrink, and a little dark smoke above them.
        return {burst(6, 0.6f, 1.6f, 20, 0.35f, 0.7f, 0.55f, 0.15f, glm::vec4(1.0f, 0.7f, 0.25f, 0.9f),
                      glm::vec4(0.9f, 0.25f, 0.05f, 0), -2.5f, 2.0f, true),
                burst(2, 0.4f, 0.9f, 25, 1.2f, 2.0f, 0.4f, 1.6f, glm::vec4(0.15f, 0.14f, 0.13f, 0.5f),
                      glm::vec4(0.3f, 0.3f, 0.3f, 0.0f), -0.8f, 0.8f, false)};
    if (name == "Flash")
        // The first tenth of a second of a blast: a white-hot ball that swells and is gone.
        return {burst(3, 0.0f, 0.4f, 180, 0.08f, 0.14f, 2.5f, 5.0f, glm::vec4(1.0f, 0.95f, 0.8f, 1),
                      glm::vec4(1.0f, 0.6f, 0.2f, 0), 0, 0, true)};
    if (name == "Debris")
        // Dark chunks flung out that fall back to the ground.
        return {burst(16, 5.0f, 11.0f, 75, 0.8f, 1.4f, 0.12f, 0.1f, glm::vec4(0.16f, 0.14f, 0.12f, 1),
                      glm::vec4(0.2f, 0.18f, 0.16f, 0.0f), 9.8f, 0.4f, false)};
    return {};
}

bool ParticleField::Emit(std::string_view preset, const glm::vec3& position, const glm::vec3& direction,
                         float scale) {
    std::vector<ParticleBurst> layers = Preset(preset);
    if (layers.empty()) {
        spdlog::warn("particles: no effect named '{}'", preset);
        return false;
    }
    for (const ParticleBurst& b : layers) Emit(b, position, direction, scale);
    return true;
}

void ParticleField::Emit(const ParticleBurst& b, const glm::vec3& position, const glm::vec3& direction,
                         float scale) {
    int count = int(std::lround(float(b.count) * std::max(scale, 0.0f) * multiplier_));
    if (b.count > 0 && count == 0 && scale > 0 && multiplier_ > 0) count = 1;  // a burst never vanishes
    glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 dir = Direction(axis, b.spread);
        p.position = position + axis * b.offset;
        p.velocity = dir * Uniform(b.speedMin, b.speedMax);
        p.life = std::max(Uniform(b.lifeMin, b.lifeMax), 1e-3f);
        float jitter = 1 + Uniform(-b.sizeJitter, b.sizeJitter);
        p.sizeStart = b.sizeStart * jitter;
        p.sizeEnd = b.sizeEnd * jitter;
        p.colourStart = b.colourStart;
        p.colourEnd = b.colourEnd;
        p.gravity = b.gravity;
        p.drag = b.drag;
        p.additive = b.additive;
        particles_.push_back(p);
    }
    // Over the cap the oldest go first: the newest effect is the one the player is looking at.
    if (particles_.size() > capacity_)
        particles_.erase(particles_.begin(),
                         particles_.begin() + std::ptrdiff_t(particles_.size() - capacity_));
}

void ParticleField::Update(float dt) {
    if (!(dt > 0)) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= p.gravity * dt;
        p.velocity *= std::max(0.0f, 1 - p.drag * dt);
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

}  // namespace platform
