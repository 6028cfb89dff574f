/*
 * Fills the type registry for the engine: the audio source is added directly, and the other areas
 * add their own types through one call each.
 */
#include "platform/registry/EngineTypes.h"

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/level/LevelTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/ui/RegisterUITypes.h"

namespace platform {

void RegisterEngineTypes(TypeRegistry& registry) {
    registry.Component<AudioSource>("AudioSource");
    // Called on the class itself, so types can be registered before any PhysicsSystem exists.
    PhysicsSystem::RegisterTypes(registry);
    RegisterUITypes(registry);
    RegisterLevelTypes(registry);
    RegisterRenderTypes(registry);
    RegisterNavTypes(registry);
    RegisterAnimTypes(registry);
}

}  // namespace platform
