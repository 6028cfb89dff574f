#pragma once
// Makes the audio component nameable in scene and template files ("AudioSource").
// RegisterEngineTypes calls it.
namespace platform {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace platform
