#pragma once
// One statistics record of the game data (kills, bombs planted and defused, rescues, survival time):
// its caption for the statistics screen and the lifetime total kept in the persistent store under
// the member name of its type. The gameplay controller and the bomb controller add to it through
// GameData::UpdateStatistics; the statistics screen reads it back with SetValue.
#include <string>

#include "platform/data/EnumTable.h"

namespace platform {
class Fields;
}

namespace Orvane::Statistics {

// Which statistic; the member name is the persisted key.
enum class Type { EnemyKill = 0, BombPlant = 1, BombDefuse = 2, RescueMission = 3, SurvivalTime = 4 };

// How the statistics screen prints a total.
enum class TextType { None = 0, String = 1, Time = 2 };

// The persisted key of a statistic ("EnemyKill", ...).
std::string KeyOf(Type type);

class StatsData {
public:
    // Adds to the lifetime total held in the store (not to `current`, which only the statistics
    // screen loads), then keeps the new total in `current`. Saturates at the int limits.
    void AddValue(int value);
    // Loads `current` from the store (0 when absent).
    void SetValue();

    void Describe(platform::Fields& f);

    std::string Title;        // caption on the statistics screen
    std::string description;  // second line on the statistics screen
    int current = 0;          // running total, as last loaded or written
    TextType textType = TextType::String;
    Type type = Type::EnemyKill;
};

}  // namespace Orvane::Statistics

ORVANE_ENUM_NAMES(
    Orvane::Statistics::Type, "Statistics.Type",
    {{"EnemyKill", 0}, {"BombPlant", 1}, {"BombDefuse", 2}, {"RescueMission", 3}, {"SurvivalTime", 4}});
ORVANE_ENUM_NAMES(Orvane::Statistics::TextType, "Statistics.TextType",
                  {{"None", 0}, {"String", 1}, {"Time", 2}});
