#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

void Selectable::Describe(Fields& f) {
    f.Field("interactable", interactable);
    f.Field("navigable", navigable, {.doc = "reached by keys and pads; off for on-screen play controls"});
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

namespace {

bool InBranch(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Where a graphic comes in its canvas's draw order, -1 when it is not drawn there.
int DrawIndex(const Canvas& canvas, const GameObject& object) {
    const auto& items = canvas.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].graphic && &items[i].graphic->gameObject() == &object) return static_cast<int>(i);
    return -1;
}

// A layer that takes pointers lies over the whole widget, drawn after it, and is neither part of the
// widget nor one of its parents (the dimmed layer under a pop-up): a click could not reach it. A
// widget only scrolled or clipped out of view is not covered, whatever lies under it.
bool Covered(const Selectable& s, const RectTransform& rt, const EventSystem& events) {
    const Canvas* canvas = rt.canvas();
    if (!canvas) return false;
    const UIRect own = canvas->CanvasToScreen(rt.rect());
    const GameObject* hit = events.Raycast(own.center());
    if (!hit || InBranch(*hit, s.gameObject()) || InBranch(s.gameObject(), *hit)) return false;
    const auto* hitRt = hit->GetComponent<RectTransform>();
    const Canvas* hitCanvas = hitRt ? hitRt->canvas() : nullptr;
    if (!hitCanvas) return false;
    const UIRect over = hitCanvas->CanvasToScreen(hitRt->rect());
    if (over.x > own.x + 0.5f || over.y > own.y + 0.5f || over.xMax() < own.xMax() - 0.5f ||
        over.yMax() < own.yMax() - 0.5f)
        return false;
    if (hitCanvas != canvas) return hitCanvas->sortOrder > canvas->sortOrder;
    return DrawIndex(*canvas, *hit) > DrawIndex(*canvas, s.gameObject());
}

}  // namespace

Selectable* Selectable::FindSelectable(glm::vec2 dir) const {
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own || !own->laidOut() || dir == glm::vec2(0)) return nullptr;
    // From a widget the player can reach, the keys reach only what a click could: a pop-up keeps the
    // focus among its own buttons.
    UISystem* ui = world().GetSystem<UISystem>();
    const bool confined = ui && !Covered(*this, *own, ui->events());
    glm::vec2 from = own->rect().center();
    dir = glm::normalize(dir);
    Selectable* best = nullptr;
    float bestCost = 0;
    const glm::vec2 side{-dir.y, dir.x};
    for (Selectable* s : world().Enabled<Selectable>()) {
        if (s == this || !s->navigable || !s->IsInteractable()) continue;
        RectTransform* rt = s->gameObject().GetComponent<RectTransform>();
        if (!rt || !rt->laidOut()) continue;
        glm::vec2 to = rt->rect().center() - from;
        float along = glm::dot(dir, to);
        if (along <= 0) continue;
        // The next row down is the one straight below, even when a farther widget sits more squarely
        // under this one's centre: a step sideways costs three steps ahead. Sideways is measured
        // between the edges, so two half-width buttons under a wide one are both straight below it.
        const glm::vec2 halves = (own->rect().size() + rt->rect().size()) * 0.5f;
        const float offset = std::fabs(glm::dot(side, to));
        const float gap = std::max(0.0f, offset - std::fabs(glm::dot(side, halves)));
        float cost = along + 3 * gap + 0.01f * offset;
        if ((!best || cost < bestCost) && !(confined && Covered(*s, *rt, ui->events()))) {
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
