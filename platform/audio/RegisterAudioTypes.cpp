/*
 * Binds the type name "AudioSource" to its class in the registry it is handed.
 */
#include "platform/audio/RegisterAudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void RegisterAudioTypes(TypeRegistry& registry) { registry.Component<AudioSource>("AudioSource"); }

}  // namespace platform
