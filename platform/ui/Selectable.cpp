#include "platform/ui/Selectable.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

void Selectable::Describe(Fields& f) {
    f.Field("interactable", interactable);
    f.Field("colourTransition", colourTransition);
    f.Field("normalColour", normalColour, {.min = 0, .max = 1});
    f.Field("highlightedColour", highlightedColour, {.min = 0, .max = 1});
    f.Field("pressedColour", pressedColour, {.min = 0, .max = 1});
    f.Field("selectedColour", selectedColour, {.min = 0, .max = 1});
    f.Field("disabledColour", disabledColour, {.min = 0, .max = 1});
    f.Field("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
}

void Selectable::OnEnable() { UpdateVisual(); }

void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    UpdateVisual();
}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled() || IsDestroying()) return false;
    for (Transform* t = &transform(); t; t = t->parent())
        if (CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
            g && g->enabled() && !g->interactable)
            return false;
    return true;
}

Graphic* Selectable::TargetGraphic() const { return targetGraphic.get(); }

void Selectable::UpdateVisual() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (!colourTransition) {
        g->SetTint(glm::vec4(1));
        return;
    }
    bool on = IsInteractable();
    // The focus shows under a resting mouse pointer too: a keyboard or pad player must see it.
    g->SetTint(!on         ? disabledColour
               : pressed_  ? pressedColour
               : selected_ ? selectedColour
               : hovered_  ? highlightedColour
                           : normalColour);
}

void Selectable::Select() {
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->events().SetSelected(&gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    UpdateVisual();
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    UpdateVisual();
}
void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
    UpdateVisual();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateVisual();
}
void Selectable::OnSelect() {
    selected_ = true;
    UpdateVisual();
}
void Selectable::OnDeselect() {
    selected_ = false;
    UpdateVisual();
}

Selectable* Selectable::FindSelectable(glm::vec2 dir) const {
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own || !own->laidOut() || dir == glm::vec2(0)) return nullptr;
    glm::vec2 from = own->rect().center();
    dir = glm::normalize(dir);
    Selectable* best = nullptr;
    float bestCost = 0;
    const glm::vec2 side{-dir.y, dir.x};
    for (Selectable* s : world().Enabled<Selectable>()) {
        if (s == this || !s->IsInteractable()) continue;
        RectTransform* rt = s->gameObject().GetComponent<RectTransform>();
        if (!rt || !rt->laidOut()) continue;
        glm::vec2 to = rt->rect().center() - from;
        float along = glm::dot(dir, to);
        if (along <= 0) continue;
        // The next row down is the one straight below, even when a farther widget sits more squarely
        // under this one's centre: a step sideways costs three steps ahead.
        float cost = along + 3 * std::fabs(glm::dot(side, to));
        if (!best || cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    }
    return best;
}

void Selectable::OnMove(AxisEventData& e) {
    if (e.used) return;
    glm::vec2 d{0};
    switch (e.moveDir) {
        case AxisEventData::Direction::Left:
            d = {-1, 0};
            break;
        case AxisEventData::Direction::Right:
            d = {1, 0};
            break;
        case AxisEventData::Direction::Up:
            d = {0, 1};
            break;
        case AxisEventData::Direction::Down:
            d = {0, -1};
            break;
        case AxisEventData::Direction::None:
            return;
    }
    if (Selectable* next = FindSelectable(d)) {
        e.used = true;
        next->Select();
    }
}

}  // namespace platform
