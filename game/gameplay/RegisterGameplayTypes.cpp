/*
 * Maps the name "GameController" to its class in the given type registry.
 */
#include "game/gameplay/RegisterGameplayTypes.h"

#include "game/gameplay/GameController.h"
#include "platform/core/TypeRegistry.h"

void RegisterGameplayTypes(platform::TypeRegistry& r) {
    r.Component<Orvane::GameController>("GameController");
}
