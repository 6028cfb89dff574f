#include "platform/audio/NullAudioBackend.h"

namespace platform {

bool NullAudioBackend::Start(int /*sampleRate*/, std::function<void(float*, int)> /*render*/,
                             std::string& /*error*/) {
    return true;
}

}  // namespace platform
