#pragma once
// Switches the street lights (lights on the layer "StreetLight") off beyond a distance from this
// object, usually the camera, so far streets cost nothing.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Light;
}

class CamLight : public platform::Component {
public:
    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    std::vector<platform::Ref<platform::Light>> Lights;
    float OccludeDist = 250;  // metres
};
