/*
 * Play and Emit both funnel into EmitAt, which hands the burst to the particle field shared by the
 * whole world, so this component keeps only settings and no particles.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/render/RenderSystem.h"

namespace platform {

bool ParticleSystem::Emit(const std::string& name, float countScale) {
    return EmitAt(name, transform().position(), transform().forward(), countScale);
}

bool ParticleSystem::EmitAt(const std::string& name, const glm::vec3& position, const glm::vec3& direction,
                            float countScale) {
    RenderSystem* system = world().GetSystem<RenderSystem>();
    if (!system) return false;
    // The two factors multiply: countScale 2 with scale 0.5 asks for the preset's own counts,
    // before the quality multiplier. An unknown name also returns false.
    return system->particles().Emit(name, position, direction, countScale * scale);
}

// Start, not Awake: whoever spawns the effect places it (at a hit point, along a normal) after it is made.
void ParticleSystem::Start() {
    // The result is dropped, so a misspelt effect shows up only as the particle field's logged
    // warning.
    if (playOnStart) Play();
}

void ParticleSystem::Describe(Fields& f) {
    f.Field("effect", effect,
            {.doc = "MuzzleFlash, MuzzleFlashLarge, Sparks, Smoke, Explosion, Dust, Splinters, HitBlood, "
                    "ImpactMetal, ImpactWood, ImpactBrick, ImpactWater, ImpactGlass, ImpactDirt, ImpactMiss, "
                    "Fire, Flash or Debris"});
    f.Field("scale", scale, {.min = 0});
    f.Field("playOnStart", playOnStart, {.doc = "emit the effect once when the object starts"});
}

}  // namespace platform
