#include "game/core/SoundController.h"

#include <spdlog/spdlog.h>

#include "platform/core/Instance.h"

namespace Orvane {

SoundController* SoundController::Instance() { return platform::Instance<SoundController>::Get(); }

void SoundController::PlayMusic(SoundType type) {
    currentMusic_ = type;
    ++musicRequests_;
    spdlog::info("music: {}", static_cast<int>(type));
}

void SoundController::PlaySound(SoundType type) { spdlog::debug("sound: {}", static_cast<int>(type)); }

}  // namespace Orvane
