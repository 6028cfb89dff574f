#pragma once
// A place where the commando may plant the bomb of a planting wave. It is laid out inactive and woken
// at its wave; while active it shows an off-screen arrow (its offScreenIndex style). The commando's
// contact passes each entry and exit to the planting controller, which deactivates the point when he
// leaves and again once the bomb is planted.
#include "game/core/PlayerContact.h"
#include "game/ui/OffScreenIndicatorPoint.h"

namespace Orvane::Bomb {

class BombPlantingPoint : public OffScreenIndicatorPoint, public PlayerContact {
public:
    Kind contactKind() const override { return Kind::BombSite; }
    void OnPlayerContact(bool entered) override;
};

}  // namespace Orvane::Bomb
