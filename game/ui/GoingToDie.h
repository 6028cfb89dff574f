#pragma once
// Placeholder until the revive screen is built: the panel object the gameplay controller activates
// when the player is down. Opening it calms the enemies, as the real screen does.
#include "platform/core/Component.h"

namespace Orvane {

class GoingToDie : public platform::Component {
public:
    void OnEnable() override;
    int timesOpened() const { return timesOpened_; }

private:
    int timesOpened_ = 0;
};

}  // namespace Orvane
