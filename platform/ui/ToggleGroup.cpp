/*
 * Nothing is stored about membership: each query walks the world's enabled toggles and keeps those
 * whose group points here, so a disabled toggle is neither found as active nor turned off by
 * TurnOffOthers.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Toggle.h"

namespace platform {

void ToggleGroup::Describe(Fields& f) { f.Field("allowSwitchOff", allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : world().Enabled<Toggle>())
        if (t->group.get() == this) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::TurnOffOthers(Toggle* keep, bool notify) {
    for (Toggle* t : Toggles())
        if (t != keep) t->Set(false, notify);
}

}  // namespace platform
