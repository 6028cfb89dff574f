#pragma once
// Placeholder until achievements are built: the process-wide achievements manager, which for now
// only adds up the progress reported per achievement kind. Reporters test that it exists first.
#include <map>

#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"

namespace Orvane::Achievements {

enum class Type {
    EnemyKill = 0,
    BombPlant = 1,
    BombDefuse = 2,
    RescueMission = 3,
    SniperEnemy = 4,
    WeaponPick = 5,
    Online = 6,
    HeadShot = 7,
    Escape = 8,
    SnatchCar = 9,
    SnatchBike = 10,
    KillWithPistol = 11,
    KillWithAK47 = 12,
    KillWithM4 = 13,
    KillWithSniper = 14,
    Survive = 15,
    Tutorial = 16,
    SkyDiver = 17,
};

class AchievementsManager : public platform::Component {
public:
    static AchievementsManager* Instance();
    void UpdateAchievements(Type type, int amount);
    int progress(Type type) const;

private:
    std::map<Type, int> progress_;
};

}  // namespace Orvane::Achievements

ORVANE_ENUM_NAMES(Orvane::Achievements::Type, "Achievements.Type",
                  {{"EnemyKill", 0},
                   {"BombPlant", 1},
                   {"BombDefuse", 2},
                   {"RescueMission", 3},
                   {"SniperEnemy", 4},
                   {"WeaponPick", 5},
                   {"Online", 6},
                   {"HeadShot", 7},
                   {"Escape", 8},
                   {"SnatchCar", 9},
                   {"SnatchBike", 10},
                   {"KillWithPistol", 11},
                   {"KillWithAK47", 12},
                   {"KillWithM4", 13},
                   {"KillWithSniper", 14},
                   {"Survive", 15},
                   {"Tutorial", 16},
                   {"SkyDiver", 17}});
