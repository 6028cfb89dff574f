#pragma once
// The game's music: a tense gameplay loop, a calmer menu loop, and the mission result stingers.
// Loops are written on a circular timeline (notes and reverb tails that run past the end ring into
// the start), so the files repeat without a seam.
#include "tools/sfxgen/Dsp.h"

namespace sfx {

class MusicComposer {
public:
    static Buffer GameplayLoop();  // 120 bpm, D minor, 12 bars = 24 s
    static Buffer MenuLoop();      // 80 bpm, A minor, 8 bars = 24 s
    static Buffer SuccessStinger();
    static Buffer FailureStinger();
};

}  // namespace sfx
