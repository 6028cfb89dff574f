#include "game/missions/MissionRescueVehicle.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"

namespace Orvane::Missions {

void MissionRescueVehicle::RescueMission(const platform::Ref<platform::Transform>& startPoint,
                                         const platform::Ref<platform::Transform>& completePoint) {
    if (called_) return;
    called_ = true;
    destination_ = completePoint;
    gameObject().SetActive(true);
    if (startPoint) transform().SetPositionAndRotation(startPoint->position(), startPoint->rotation());
    spdlog::info("rescue vehicle '{}' sets off", gameObject().name);
}

}  // namespace Orvane::Missions
