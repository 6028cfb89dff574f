#pragma once
// Makes the level kit's components nameable in scene and template files: LevelPiece and LevelHinge.
// RegisterEngineTypes calls it; the level tests and tools that load only kit templates call it
// beside the physics, render and navigation registrations.
namespace platform {

class TypeRegistry;
void RegisterLevelTypes(TypeRegistry& registry);

}  // namespace platform
