#pragma once
// Registers the animation module's component types with the data loader ("Animator").

namespace platform {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace platform
