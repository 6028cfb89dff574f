/*
 * Ties each achievement kind to a fixed number and to the text name that stands for it in data.
 */
#pragma once
// The kinds of achievement; gameplay reports progress by kind.
#include "platform/data/EnumTable.h"

namespace Orvane::Achievements {

// The numbers are written out because the name table below repeats them by hand, so a new kind
// needs an entry in both places.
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

}  // namespace Orvane::Achievements

// Each pair must carry the number its enumerator has above: KillWithM4 is 13 in both. The table
// stands outside the namespace, so the type is given by its full name.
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
