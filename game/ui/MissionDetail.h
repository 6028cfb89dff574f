#pragma once
// Placeholder until the mission-selection screen is built: one mission button of the menu, holding
// the mission record that becomes the selected mission of the game data. Only the record is here.
#include <string>

#include "game/core/Enum.h"
#include "platform/core/Component.h"

namespace platform {
class Fields;
}

class MissionDetail : public platform::Component {
public:
    // The mission record the whole game reads as the selected mission: copied by value into the game
    // data, so it outlives the menu scene that carried the button.
    struct Mission {
        int No = 1;  // mission number within its campaign, >= 1
        std::string Title = "Mission";
        std::string Detail;
        int Cash = 500;       // cash reward
        int Xp = 100;         // experience reward
        int Enemy = 5;        // enemy count shown on the result screens
        double Time = 300.0;  // reference time, seconds
        Orvane::Enum::InventoryType Gun = Orvane::Enum::InventoryType::Pistol;  // the mission's featured gun
        bool IsUnLocked = false;  // derived when the button becomes active

        void Describe(platform::Fields& f);
    };

    void Describe(platform::Fields& f) override;

    Mission mission;
};
