#pragma once
// Makes the level kit's components nameable in scene and template files: LevelPiece and LevelHinge.
// The program (and each test or tool that loads kit templates) calls this once at start-up, next to
// the other modules' registrations.
namespace platform {

class TypeRegistry;
void RegisterLevelTypes(TypeRegistry& registry);

}  // namespace platform
