#pragma once
// A button: onClick when a press and release land on it (or Enter / A while it is selected), and
// onPointerDown / onPointerUp for hold buttons (fire, sprint). A button that is not interactable
// still takes the pointer (nothing under it is clicked) but ignores it.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSubmit() override;
    void OnDisable() override;

private:
    bool holding_ = false;  // a down was reported and its up is still owed
};

}  // namespace platform
