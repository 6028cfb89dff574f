/*
 * Chooses the output once, at construction, and keeps the mixer moving. A device backend gets a
 * callback into the mixer and pulls frames itself; if it cannot start, or Null was asked for, the
 * null backend takes its place and Update converts real time into mixer frames.
 */
#include "platform/audio/AudioEngine.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"

namespace platform {

AudioEngine::AudioEngine(AudioBackendKind kind, int sampleRate) : mixer_(sampleRate) {
    if (kind != AudioBackendKind::Null) {
        auto device = std::make_unique<SdlAudioBackend>();
        std::string error;
        if (device->Start(
                mixer_.outputRate(), [this](float* out, int frames) { mixer_.Render(out, frames); }, error)) {
            backend_ = std::move(device);
            spdlog::info("audio: device open at {} Hz", mixer_.outputRate());
            return;
        }
        if (kind == AudioBackendKind::Sdl)
            spdlog::error("audio: cannot open the device ({}); running silent", error);
        else
            spdlog::warn("audio: no device ({}); running silent", error);
    }
    backend_ = std::make_unique<NullAudioBackend>();
    std::string unused;
    backend_->Start(mixer_.outputRate(), nullptr, unused);
}

// The render callback captured `this`, so output is stopped while the mixer still exists.
AudioEngine::~AudioEngine() { backend_->Stop(); }

std::shared_ptr<const AudioClip> AudioEngine::LoadClip(const std::string& path) const {
    std::string error;
    auto clip = AudioClip::LoadWav(path, &error);
    if (!clip) spdlog::error("audio: {}", error);
    return clip;
}

void AudioEngine::Update(float unscaledSeconds) {
    if (backend_->pullsFrames() || !(unscaledSeconds > 0) || !std::isfinite(unscaledSeconds)) return;
    // At 44100 Hz a 0.016 s frame is 705.6 output frames: 705 are advanced and 0.6 is carried, so
    // rounding never accumulates into drift.
    pendingFrames_ += static_cast<double>(unscaledSeconds) * mixer_.outputRate();
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    mixer_.Advance(static_cast<int64_t>(whole));
}

}  // namespace platform
