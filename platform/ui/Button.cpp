#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    holding_ = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (!holding_) return;
    holding_ = false;
    onPointerUp.Invoke();
}

void Button::OnSubmit() {
    if (IsInteractable()) onClick.Invoke();
}

// A hold button hidden mid-press must not leave the game thinking it is still held.
void Button::OnDisable() {
    Selectable::OnDisable();
    if (holding_) {
        holding_ = false;
        onPointerUp.Invoke();
    }
}

}  // namespace platform
