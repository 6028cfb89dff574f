#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

namespace {
std::vector<Toggle*>& Enabled() {
    static std::vector<Toggle*> list;
    return list;
}
}  // namespace

Toggle::~Toggle() { std::erase(Enabled(), this); }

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

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    std::erase(Enabled(), this);
}

std::vector<Toggle*> Toggle::All(const World& world) {
    std::vector<Toggle*> out;
    for (Toggle* t : Enabled())
        if (&t->world() == &world && !t->IsDestroying()) out.push_back(t);
    return out;
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.get()) g->SetActive(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (on)
        if (ToggleGroup* g = group.get()) g->TurnOffOthers(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::Flip() {
    if (!IsInteractable()) return;
    if (isOn_ && group && !group->allowSwitchOff) return;
    Set(!isOn_, true);
}

void Toggle::OnPointerClick(PointerEventData&) { Flip(); }
void Toggle::OnSubmit() { Flip(); }

}  // namespace platform
