#pragma once
// The recipes of every sound the game ships: interface sounds, the sound controller's table,
// weapons, impacts and stingers. Each recipe synthesises one mono buffer at 44.1 kHz.
#include <functional>
#include <string>
#include <vector>

#include "tools/sfxgen/Dsp.h"

namespace sfx {

struct SoundRecipe {
    std::string name;      // file name without .wav; matches the game's clip names
    std::string category;  // "ui", "weapon", "world", "stinger", "music"
    bool loop = false;     // made to loop without a seam
    std::function<Buffer()> make;
};

class SoundBank {
public:
    static std::vector<SoundRecipe> All();
};

}  // namespace sfx
