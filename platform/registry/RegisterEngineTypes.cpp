/*
 * Passes one registry to the register function of each engine area in turn. A new component
 * belongs in its area's function; only a new area needs another call here.
 */
#include "platform/registry/RegisterEngineTypes.h"

#include "platform/anim/RegisterAnimTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/level/RegisterLevelTypes.h"
#include "platform/nav/RegisterNavTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/ui/RegisterUITypes.h"

namespace platform {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterAudioTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterUITypes(registry);
    RegisterLevelTypes(registry);
    RegisterRenderTypes(registry);
    RegisterNavTypes(registry);
    RegisterAnimTypes(registry);
}

}  // namespace platform
