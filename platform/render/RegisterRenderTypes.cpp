/*
 * Ties each render component class to the string that data files use for it, one registry call per
 * type.
 */
#include "platform/render/RegisterRenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalEmitter.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace platform {

// Changing a string here breaks scene and template files that use it, even if the class keeps its
// name.
void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Component<MeshRenderer>("MeshRenderer");
    registry.Component<Camera>("Camera");
    registry.Component<Light>("Light");
    registry.Component<LineRenderer>("LineRenderer");
    registry.Component<ParticleSystem>("ParticleSystem");
    registry.Component<DecalEmitter>("DecalEmitter");
}

}  // namespace platform
