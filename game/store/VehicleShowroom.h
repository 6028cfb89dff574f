#pragma once
// The 3D stage of the menu's vehicle screen (data/templates/vehicles/Showroom.json): the vehicles in
// card order, the arrival effect and the camera's default viewpoint. The screen builds it and reads
// these references; the stage itself does nothing.
#include <vector>

#include "game/inventory/Vehicle.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Orvane::Inventory {

class VehicleShowroom : public platform::Component {
public:
    void Describe(platform::Fields& f) override;

    std::vector<platform::Ref<Vehicle>> vehicles;
    platform::Ref<platform::GameObject> startParticle;
    platform::Ref<platform::Transform> cameraLook;  // for a vehicle without a viewpoint of its own
};

}  // namespace Orvane::Inventory
