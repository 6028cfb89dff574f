#pragma once
// Registers the animation module's component types with the data loader ("Animator").
// RegisterEngineTypes calls it.

namespace platform {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace platform
