#pragma once
// Placeholder until the mission-selection screen is built: one mission button of the menu, holding
// the mission record that becomes the selected mission of the game data. Only the record is here.
#include "game/common/MissionRecord.h"
#include "platform/core/Component.h"

namespace platform {
class Fields;
}

class MissionDetail : public platform::Component {
public:
    // The mission record the whole game reads as the selected mission.
    using Mission = Orvane::MissionRecord;

    void Describe(platform::Fields& f) override;

    Mission mission;
};
