#pragma once
// Our pitch shifter and rate converter: reads a clip at fractional frame positions with cubic
// (Catmull-Rom) interpolation. SDL_mixer has no pitch control, so every voice goes through here; the
// step per output frame is pitch × clip rate / device rate. Used by AudioMixer; tests measure it.
#include <cstdint>

namespace platform {

class AudioClip;

class Resampler {
public:
    // Channel `ch` of an interleaved buffer at fractional frame `pos` (0 <= pos < frames). Neighbours
    // past the ends wrap round when looping and read as silence (or the first sample) otherwise.
    static float Cubic(const float* samples, int64_t frames, int channels, int ch, double pos, bool loop);

    // Adds `outFrames` stereo frames into `out` (interleaved L R), reading the clip from `pos` and
    // advancing it by `step` (> 0) per frame, wrapping when `loop`. Returns the number of frames
    // written: fewer than asked when a non-looping clip ended, in which case `pos` >= frames.
    static int MixStereo(const AudioClip& clip, double& pos, double step, bool loop, float gainLeft,
                         float gainRight, float* out, int outFrames);
};

}  // namespace platform
