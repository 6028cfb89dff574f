#pragma once
// The start of a gameplay scene built in code, as the menu leaves things: no ad records, an in-memory
// profile, the game clock past 0, and the game state the menu keeps (Generic). For targets that link
// the game.
#include <algorithm>
#include <map>
#include <string>

#include "game/core/Generic.h"
#include "game/services/AdsManager.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"

namespace testsupport {

// Opens the profile holding `stored` and makes the kept game state on an object named "state", with
// the kill and survival statistics a mission's end reports.
inline Generic& OpenGameplayStart(platform::World& world, const std::map<std::string, int>& stored) {
    AdsManager::ClearRecords();
    world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
    for (const auto& [k, v] : stored) platform::Prefs::SetInt(k, v);
    world.Frame(0.02f);  // the game clock is past 0 when a scene opens

    Generic& generic = world.Create("state").AddComponent<Generic>();
    generic.gameData = Orvane::GameData{};
    for (auto t : {Orvane::Statistics::Type::EnemyKill, Orvane::Statistics::Type::SurvivalTime}) {
        Orvane::Statistics::StatsData s;
        s.type = t;
        generic.gameData.gameStats.push_back(s);
    }
    return generic;
}

// Runs `seconds` of game time in frames of at most `step` seconds, the last one cut to end on time.
inline void RunGameTime(platform::World& world, double seconds, float step) {
    double end = world.time().time + seconds;
    while (world.time().time + 1e-9 < end)
        world.Frame(static_cast<float>(std::min<double>(step, end - world.time().time)));
}

}  // namespace testsupport
