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
    return system->particles().Emit(name, position, direction, countScale * scale);
}

void ParticleSystem::Describe(Fields& f) {
    f.Field("effect", effect,
            {.doc = "MuzzleFlash, Sparks, Smoke, Explosion, Dust, Splinters, Fire, Flash or Debris"});
    f.Field("scale", scale, {.min = 0});
}

}  // namespace platform
