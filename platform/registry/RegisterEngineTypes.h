#pragma once
// Registers every engine component type (colliders, bodies, agents, animators, audio sources,
// widgets, renderers, kit pieces) with the type registry, so scene and template files can name them.
// Registering twice is harmless.
namespace platform {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace platform
