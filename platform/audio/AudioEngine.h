#pragma once
// The audio device and its mixer: owns an AudioMixer (sources, one-shots, buses, global pause) and
// the backend that plays it. The AudioSystem of a world owns one; tools and tests may make their own.
// With the null backend, Update advances every voice by the real time of the frame so headless runs
// keep the same state a player would hear.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace platform {

class AudioEngine {
public:
    // Auto tries the device and falls back to the null backend with a warning.
    explicit AudioEngine(AudioBackendKind kind = AudioBackendKind::Null, int sampleRate = 44100);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    const char* backendName() const { return backend_->name(); }
    bool hasDevice() const { return backend_->pullsFrames(); }

    // Loads a WAV file; null when it cannot be read, with the path and reason logged.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& path) const;

    // Once a frame, with the real seconds since the last frame (>= 0).
    void Update(float unscaledSeconds);

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    double pendingFrames_ = 0;  // fraction of an output frame carried to the next Update
};

}  // namespace platform
