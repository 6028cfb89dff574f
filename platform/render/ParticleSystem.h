#pragma once
// Emits named particle bursts from its object (muzzle flash at a barrel, sparks where a bullet hits,
// smoke from a wreck, explosions): Emit("Sparks") at the object's position along its forward, or
// EmitAt for a hit point and normal. Particles live in the world's RenderSystem, so they outlast the
// emitter (a destroyed grenade's smoke keeps rising). Without a RenderSystem (headless) nothing is
// emitted and Emit returns false.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class ParticleSystem : public Component {
public:
    std::string effect = "Sparks";  // the burst Play() emits
    float scale = 1;                // count multiplier, >= 0
    bool playOnStart = false;       // emits `effect` once when the object starts (spawned effect objects)

    bool Play() { return Emit(effect); }
    bool Emit(const std::string& name, float countScale = 1);
    bool EmitAt(const std::string& name, const glm::vec3& position, const glm::vec3& direction,
                float countScale = 1);
    void Start() override;
    void Describe(Fields& f) override;
};

}  // namespace platform
