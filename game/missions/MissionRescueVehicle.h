#pragma once
// Placeholder until the rescue vehicle is built: the vehicle that comes for the player. It answers
// the first call only; it is placed at the start point and remembers where it should drive.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace Orvane::Missions {

class MissionRescueVehicle : public platform::Component {
public:
    void RescueMission(const platform::Ref<platform::Transform>& startPoint,
                       const platform::Ref<platform::Transform>& completePoint);
    bool isCalled() const { return called_; }
    const platform::Ref<platform::Transform>& destination() const { return destination_; }

private:
    bool called_ = false;
    platform::Ref<platform::Transform> destination_;
};

}  // namespace Orvane::Missions
