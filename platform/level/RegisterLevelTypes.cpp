/*
 * Binds each level component class to the name data uses for it, in the registry passed in.
 */
#include "platform/level/RegisterLevelTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/level/LevelHinge.h"
#include "platform/level/LevelPiece.h"

namespace platform {

void RegisterLevelTypes(TypeRegistry& registry) {
    registry.Component<LevelPiece>("LevelPiece");
    registry.Component<LevelHinge>("LevelHinge");
}

}  // namespace platform
