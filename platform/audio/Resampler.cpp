/*
 * Mixes a clip into a stereo buffer at any playback speed by fitting a cubic through four
 * neighbouring frames for each output frame. MixStereo steps and wraps the position and applies
 * the gains, while Cubic only reads. The position belongs to the caller, so consecutive calls
 * carry on where the last one stopped.
 */
#include "platform/audio/Resampler.h"

#include <cmath>

#include "platform/audio/AudioClip.h"

namespace platform {

namespace {

// The curve runs from y1 at t = 0 to y2 at t = 1; for 0, 0, 1, 1 and t = 0.5 it gives 0.5.
inline float CatmullRom(float y0, float y1, float y2, float y3, float t) {
    const float a = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
    const float b = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
    const float c = -0.5f * y0 + 0.5f * y2;
    return ((a * t + b) * t + c) * t + y1;
}

inline float At(const float* s, int64_t frames, int channels, int ch, int64_t i, bool loop) {
    if (i < 0) {
        if (!loop) return s[ch];
        i += frames;
    } else if (i >= frames) {
        if (!loop) return 0.0f;
        i -= frames;
    }
    return s[i * channels + ch];
}

}  // namespace

float Resampler::Cubic(const float* samples, int64_t frames, int channels, int ch, double pos, bool loop) {
    if (frames <= 0) return 0.0f;
    const int64_t i = static_cast<int64_t>(std::floor(pos));
    const float t = static_cast<float>(pos - static_cast<double>(i));
    // All four neighbours are inside the clip here, so the edge handling of At is skipped; with 10
    // frames this covers i from 1 to 7.
    if (i >= 1 && i + 2 < frames) {
        const float* p = samples + (i - 1) * channels + ch;
        return CatmullRom(p[0], p[channels], p[2 * channels], p[3 * channels], t);
    }
    return CatmullRom(
        At(samples, frames, channels, ch, i - 1, loop), At(samples, frames, channels, ch, i, loop),
        At(samples, frames, channels, ch, i + 1, loop), At(samples, frames, channels, ch, i + 2, loop), t);
}

int Resampler::MixStereo(const AudioClip& clip, double& pos, double step, bool loop, float gainLeft,
                         float gainRight, float* out, int outFrames) {
    const int64_t frames = clip.frames();
    // The negated test also catches a NaN step. Moving pos to the end makes the result look like a
    // finished clip.
    if (frames <= 0 || !(step > 0)) {
        pos = static_cast<double>(frames);
        return 0;
    }
    const float* s = clip.samples().data();
    const int channels = clip.channels();
    const double end = static_cast<double>(frames);
    int written = 0;
    for (; written < outFrames; ++written) {
        if (pos >= end) {
            if (!loop) break;
            // A step can be longer than the clip, so one subtraction may not be enough: 25.5 in a
            // 10-frame clip becomes 5.5.
            pos = std::fmod(pos, end);
        }
        const float l = Cubic(s, frames, channels, 0, pos, loop);
        const float r = channels == 2 ? Cubic(s, frames, channels, 1, pos, loop) : l;
        out[2 * written] += l * gainLeft;
        out[2 * written + 1] += r * gainRight;
        pos += step;
    }
    if (loop && pos >= end) pos = std::fmod(pos, end);
    return written;
}

}  // namespace platform
