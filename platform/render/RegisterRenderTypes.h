#pragma once
// Makes the render components nameable in scene and template files. The app (and any test that loads
// scenes with them) calls this once at start-up, next to the other modules' registrations.
namespace platform {

class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace platform
