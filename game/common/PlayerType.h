#pragma once
// The kind of character the player picked (character selection writes it into the game data; the
// skydiver reads it to choose its model).
#include "platform/data/EnumTable.h"

namespace Orvane {

enum class PlayerType { Simple = 0, Gangster = 1, Commando = 2, Ranger = 3 };

}  // namespace Orvane

ORVANE_ENUM_NAMES(Orvane::PlayerType, "PlayerType",
                  {{"Simple", 0}, {"Gangster", 1}, {"Commando", 2}, {"Ranger", 3}});
