#pragma once
// Wakes scene objects of a mission when one of its waves starts: the bomb site of a planting wave,
// the enemy bomb of a defusing wave, the hostage, the escaping gangster, a van of reinforcements.
// It sits on the mission's object beside its MissionHandler; the objects are laid out inactive and
// are activated (not moved) when the handler announces the wave. Only the running mission's object is
// active, so only its list listens.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Orvane::Missions {

class WaveObjects : public platform::Component {
public:
    struct Entry {
        int wave = 0;  // index of the wave in the handler's list
        std::vector<platform::Ref<platform::GameObject>> objects;
        void Describe(platform::Fields& f);
    };

    void OnEnable() override;
    void OnDisable() override;
    void Describe(platform::Fields& f) override;

    // The handler announced wave `index` (the wave count once every wave has started).
    void OnWaveStarting(int index);

    std::vector<Entry> entries;
};

}  // namespace Orvane::Missions
