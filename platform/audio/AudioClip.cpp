/*
 * Loads WAV data into float samples and normalises the format, so the rate is above zero and there
 * are one or two channels.
 */
#include "platform/audio/AudioClip.h"

#include <filesystem>

#include "platform/audio/WavFile.h"

namespace platform {

// `frames_` is declared before `samples_`, so the size is read before the vector is moved from.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      channels_(channels == 2 ? 2 : 1),
      frames_(static_cast<int64_t>(samples.size()) / (channels == 2 ? 2 : 1)),
      samples_(std::move(samples)) {
    // Drops an incomplete last frame: 7 stereo samples make 3 frames and are cut to 6.
    samples_.resize(static_cast<size_t>(frames_ * channels_));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string* error) {
    WavData data;
    std::string why;
    if (!WavFile::Read(path, data, why)) {
        if (error) *error = why;
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), data.sampleRate,
                                       data.channels, std::move(data.samples));
}

}  // namespace platform
