/*
 * Builds mono clips from sample vectors in memory, a sine wave or one constant value, so a test
 * needs no file on disk. Callers share ownership of a clip they cannot change.
 */
#pragma once
// Small clips made in code for the audio tests.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audiotest {

inline std::shared_ptr<const platform::AudioClip> Sine(double hz, double seconds, int rate = 44100,
                                                       float amplitude = 1.0f) {
    // Rounds to the nearest frame, since a product such as 4409.9999 would lose one if truncated.
    std::vector<float> s(static_cast<size_t>(std::llround(seconds * rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    return std::make_shared<platform::AudioClip>("sine", rate, 1, std::move(s));
}

inline std::shared_ptr<const platform::AudioClip> Constant(float value, double seconds, int rate = 44100) {
    return std::make_shared<platform::AudioClip>(
        "dc", rate, 1, std::vector<float>(static_cast<size_t>(std::llround(seconds * rate)), value));
}

}  // namespace audiotest
