#pragma once
// Makes the toggles that name it exclusive: turning one on turns the others off. Unless
// `allowSwitchOff`, the toggle that is on cannot be turned off by clicking it again.
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Describe(Fields& f) override;
    std::vector<Toggle*> Toggles() const;  // enabled toggles of this group
    Toggle* ActiveToggle() const;          // the first that is on, or null
    // Turns every member but `keep` off.
    void TurnOffOthers(Toggle* keep, bool notify);
};

}  // namespace platform
