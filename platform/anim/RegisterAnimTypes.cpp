/*
 * Makes Animator known to the type registry under the name "Animator".
 */
#include "platform/anim/RegisterAnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void RegisterAnimTypes(TypeRegistry& registry) { registry.Component<Animator>("Animator"); }

}  // namespace platform
