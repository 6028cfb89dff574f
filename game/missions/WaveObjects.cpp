/*
 * Listens to the mission handler's wave announcements while enabled, and activates the objects
 * listed for the announced wave.
 */
#include "game/missions/WaveObjects.h"

#include <spdlog/spdlog.h>

#include "game/missions/MissionHandler.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"

namespace Orvane::Missions {

void WaveObjects::Entry::Describe(platform::Fields& f) {
    f.Field("wave", wave, {.doc = "index of the wave whose start wakes the objects"});
    f.Field("objects", objects);
}

void WaveObjects::Describe(platform::Fields& f) { f.Field("entries", entries); }

void WaveObjects::OnEnable() { MissionHandler::WaveStarting().Add(this, &WaveObjects::OnWaveStarting); }

// Mirrors OnEnable with the same object and method, so a disabled component gets no more calls.
void WaveObjects::OnDisable() { MissionHandler::WaveStarting().Remove(this, &WaveObjects::OnWaveStarting); }

void WaveObjects::OnWaveStarting(int index) {
    for (const Entry& entry : entries) {
        // Goes on through the whole list, so several entries may share a wave. An index that no
        // entry names does nothing.
        if (entry.wave != index) continue;
        for (const auto& object : entry.objects) {
            // An empty reference costs one warning, and the remaining objects still wake.
            if (object)
                object->SetActive(true);
            else
                spdlog::warn("{}: an object of wave {} is missing", gameObject().name, index);
        }
    }
}

}  // namespace Orvane::Missions
