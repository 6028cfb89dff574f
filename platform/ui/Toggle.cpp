/*
 * Clicks and submits go through Flip, which applies the player's restrictions, while Set changes
 * the state for player and code alike, updating the graphic and the group before raising the
 * listener.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

void Toggle::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("isOn", isOn_);
    f.Field("graphic", graphic);
    f.Field("group", group);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.get()) g->SetActive(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    // Setting the same state again does nothing, not even for the group.
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (on)
        if (ToggleGroup* g = group.get()) g->TurnOffOthers(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::Flip() {
    if (!IsInteractable()) return;
    // The player cannot turn off a lit toggle here, though Set still can.
    if (isOn_ && group && !group->allowSwitchOff) return;
    Set(!isOn_, true);
}

void Toggle::OnPointerClick(PointerEventData&) { Flip(); }
void Toggle::OnSubmit() { Flip(); }

}  // namespace platform
