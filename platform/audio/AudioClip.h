#pragma once
// A decoded sound in memory: float samples in [-1, 1], interleaved when stereo, at the rate it was
// recorded. Clips are shared (std::shared_ptr<const AudioClip>) between the sources that play them,
// so unloading a clip while it still sounds is safe. Loaded by AudioEngine and AudioSystem from WAV.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }  // frames per second, > 0
    int channels() const { return channels_; }      // 1 or 2
    int64_t frames() const { return frames_; }      // samples per channel
    double lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }

    // Reads a PCM WAV file (8/16/24/32-bit integer or 32-bit float, mono or stereo). On failure
    // returns null and writes "<path>: <what is wrong>" into `error`.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string* error);

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    int64_t frames_;
    std::vector<float> samples_;
};

}  // namespace platform
