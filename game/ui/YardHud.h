#pragma once
// Readies the gameplay HUD for the training yard, a scene with no gameplay controller and no mission:
// it puts the HUD in its on-foot state (which the controller does in a mission) and hides the
// widgets that only a mission fills (the kill counter, the countdown). It sits on any object of the
// yard scene; the widgets are found by their HUD ids.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Orvane {

class YardHud : public platform::Component {
public:
    void Start() override;
    void Describe(platform::Fields& f) override;

    std::vector<std::string> missionWidgets{"killPanel", "timer"};  // HUD ids hidden in the yard
};

}  // namespace Orvane
