#pragma once
// One mission's record: what the menu's mission button carries and the game data keeps as the selected
// mission. Copied by value, so it outlives the menu scene that carried the button; the menu button
// (MissionDetail) names it MissionDetail::Mission.
#include <string>

#include "game/common/Enum.h"

namespace platform {
class Fields;
}

namespace Orvane {

struct MissionRecord {
    int No = 1;  // mission number within its campaign, >= 1
    std::string Title = "Mission";
    std::string Detail;
    int Cash = 500;                                         // cash reward
    int Xp = 100;                                           // experience reward
    int Enemy = 5;                                          // enemy count shown on the result screens
    double Time = 300.0;                                    // reference time, seconds
    Enum::InventoryType Gun = Enum::InventoryType::Pistol;  // the mission's featured gun
    bool IsUnLocked = false;                                // derived when the button becomes active

    void Describe(platform::Fields& f);
};

}  // namespace Orvane
