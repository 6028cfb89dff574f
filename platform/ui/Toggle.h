#pragma once
// An on / off switch: a click (or Enter / A) flips it and raises onValueChanged; `graphic` (the
// check mark) is shown while it is on. In a group, turning it on turns the others off. A value set
// from code (SetIsOn) raises no listener.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class ToggleGroup;
class World;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Ref<GameObject> graphic;  // shown while on
    Ref<ToggleGroup> group;
    UIEvent<bool> onValueChanged;

    void Describe(Fields& f) override;
    void Awake() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, false); }
    void Set(bool on, bool notify);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;

private:
    void Flip();
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace platform
