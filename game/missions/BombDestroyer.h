#pragma once
// On a bomb's explosion effect: removes the effect LifeTimeObject seconds after it appears and plays
// one of its sounds, picked at random, where it went off.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Orvane::Bomb {

class BombDestroyer : public platform::Component {
public:
    void Start() override;
    void Describe(platform::Fields& f) override;

    std::vector<std::string> Sounds;  // clip names
    float LifeTimeObject = 2;         // seconds, >= 0
};

}  // namespace Orvane::Bomb
