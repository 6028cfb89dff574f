/*
 * Turns queued input into calls on widget handlers, one event at a time in the order drained.
 * Pointer events find their target by a raycast over the items the canvases kept from their last
 * layout, while submit, cancel and navigation go to the selected object. State lives per pointer
 * in pointers_: a press records who takes the press and who takes the drag, Moved acts on those
 * records, and Released reports the end and clears them. Hover has to be updated before a press is
 * handled, because the press starts from the object found under the pointer.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

void EventSystem::Process() {
    if (!source_) return;
    scratch_.clear();
    // The source is drained even while suspended, so input from that time is dropped instead of
    // being replayed on resuming.
    source_->Drain(scratch_);
    if (suspended_) return;
    for (const UIInputEvent& e : scratch_) Handle(e);
}

GameObject* EventSystem::Raycast(glm::vec2 screen) const {
    auto canvases = Canvas::RootCanvases(*world_);
    // Canvases and their items are stored bottom first, so both are walked backwards and the first
    // hit is the top-most one.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& c = **it;
        glm::vec2 p = c.ScreenToCanvas(screen);
        const auto& items = c.items();
        for (auto i = items.rbegin(); i != items.rend(); ++i) {
            if (i->kind != Canvas::Item::Kind::Graphic) continue;
            Graphic* g = i->graphic;
            if (!g->raycastTarget || !g->groupBlocksRaycasts() || g->IsDestroying() ||
                !g->isActiveAndEnabled())
                continue;
            if (g->HitTest(p)) return &g->gameObject();
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(int id) const {
    auto it = pointers_.find(id);
    // Counts whatever object was hit, even one with no enter handler on it or its parents.
    return it != pointers_.end() && it->second.data.pointerEnter;
}

bool EventSystem::IsPointerDown(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && it->second.down;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    auto [it, added] = pointers_.try_emplace(id);
    if (added) it->second.data.pointerId = id;
    return it->second;
}

void EventSystem::SetSelected(GameObject* object) {
    // Selecting the same object again must not repeat the deselect and select calls.
    if (selected_.get() == object) return;
    GameObject* old = selected_.get();
    // The new selection is stored before either handler runs, so a handler that reads it sees the
    // new object.
    selected_ = Ref<GameObject>(object);
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    p.data.pointerEnter = Ref<GameObject>(hit);
    // Hover is tracked on the object that handles it, not on the one hit, so moving from a
    // button's image to its label raises neither exit nor enter.
    GameObject* next = FindHandler<IPointerEnterHandler>(hit);
    GameObject* old = p.hover.get();
    if (next == old) return;
    p.hover = Ref<GameObject>(next);
    if (old) Execute<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    if (next) Execute<IPointerEnterHandler>(next, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::Moved(Pointer& p, glm::vec2 position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    UpdateHover(p, Raycast(position));
    if (!p.down) return;
    GameObject* drag = p.data.pointerDrag.get();
    // The distance is measured from where the press began, not from the last event, so slow
    // movement adds up: straight steps of 3 pixels pass a threshold of 10 on the fourth.
    if (!p.data.dragging && drag && glm::length(position - p.data.pressPosition) >= dragThreshold) {
        p.data.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        // A drag taken by a parent (a list under a button) ends the button's press without a click.
        if (GameObject* press = p.data.pointerPress.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.data.pointerPress.reset();
        }
        // This also covers an object that takes both press and drag: once dragged, its release is
        // no click.
        p.data.eligibleForClick = false;
    }
    // The target is fetched again because the begin handler may have destroyed it. The move that
    // starts a drag also delivers the first OnDrag.
    if (p.data.dragging && (drag = p.data.pointerDrag.get()))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

// Reports in a fixed order: pointer up, then click, then end of drag. The pointer's state is
// cleared last, so the handlers can still read it. A cancelled release skips only the click.
void EventSystem::Released(Pointer& p, bool cancelled) {
    GameObject* press = p.data.pointerPress.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    if (!cancelled && press && p.data.eligibleForClick) {
        // A click needs the release to land on the same handler as the press, so sliding off a
        // button before letting go does not click it.
        GameObject* clickHandler = FindHandler<IPointerClickHandler>(Raycast(p.data.position));
        if (clickHandler == press) {
            double now = world_->time().unscaledTime;
            // Clicks less than 0.3 seconds apart add up: at 10.0, 10.2 and 10.6 seconds the counts
            // are 1, 2 and 1. A touch is forgotten when lifted, so its count starts again at 1.
            p.data.clickCount = now - p.data.clickTime < 0.3 ? p.data.clickCount + 1 : 1;
            p.data.clickTime = now;
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
        }
    }
    if (p.data.dragging)
        if (GameObject* drag = p.data.pointerDrag.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    p.down = false;
    p.data.dragging = false;
    p.data.eligibleForClick = false;
    p.data.pointerPress.reset();
    p.data.pointerDrag.reset();
}

void EventSystem::Handle(const UIInputEvent& e) {
    using T = UIInputEvent::Type;
    // Keyboard or pad input turns navigation mode on. A pointer leaving or being released does not
    // end it, but a pointer move, press or scroll does.
    navigating_ = e.type == T::Move || e.type == T::Submit || e.type == T::Cancel ||
                  (navigating_ && (e.type == T::PointerLeave || e.type == T::PointerUp));
    switch (e.type) {
        case T::PointerMove: {
            Moved(PointerFor(e.pointerId), e.position);
            break;
        }
        case T::PointerDown: {
            Pointer& p = PointerFor(e.pointerId);
            if (p.down) Released(p, true);  // a lost release: end the old press quietly
            // The pointer is not down yet, so this updates position and hover without starting a
            // drag.
            Moved(p, e.position);
            p.down = true;
            p.data.delta = {0, 0};
            p.data.pressPosition = e.position;
            p.data.eligibleForClick = true;
            p.data.dragging = false;
            GameObject* hit = p.data.pointerEnter.get();
            GameObject* press = FindHandler<IPointerDownHandler>(hit);
            // An object that only handles clicks must still be recorded as pressed, or Released
            // would have nothing to compare the click with.
            if (!press) press = FindHandler<IPointerClickHandler>(hit);
            GameObject* select = FindHandler<ISelectHandler>(hit);
            // Pressing where nothing can be selected passes null and clears the selection.
            SetSelected(select);
            if (press)
                Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
            p.data.pointerPress = Ref<GameObject>(press);
            // The drag target is looked up on its own and may be a parent of the pressed object,
            // as with a list that scrolls under its buttons.
            p.data.pointerDrag = Ref<GameObject>(FindHandler<IDragHandler>(hit));
            break;
        }
        case T::PointerUp: {
            Pointer& p = PointerFor(e.pointerId);
            // Catches up with a release at a new position, so hover and any drag are current
            // before the press ends.
            if (p.data.position != e.position) Moved(p, e.position);
            if (p.down) Released(p, false);
            if (e.pointerId >= 0) {  // a lifted finger no longer hovers
                // The exit handler must be called while the pointer's entry still exists.
                UpdateHover(p, nullptr);
                pointers_.erase(e.pointerId);
            }
            break;
        }
        case T::PointerLeave: {
            auto it = pointers_.find(e.pointerId);
            if (it == pointers_.end()) break;
            if (it->second.down) Released(it->second, true);
            UpdateHover(it->second, nullptr);
            pointers_.erase(it);
            break;
        }
        case T::Scroll: {
            Pointer& p = PointerFor(e.pointerId);
            if (p.data.position != e.position) Moved(p, e.position);
            p.data.scrollDelta = e.scroll;
            if (GameObject* h = FindHandler<IScrollHandler>(Raycast(e.position)))
                Execute<IScrollHandler>(h, [&](IScrollHandler& s) { s.OnScroll(p.data); });
            // Cleared so that later events of this pointer do not carry old wheel steps.
            p.data.scrollDelta = {0, 0};
            break;
        }
        case T::Move:
            Navigate(e.direction);
            break;
        case T::Submit:
            if (GameObject* s = selected_.get())
                Execute<ISubmitHandler>(s, [](ISubmitHandler& h) { h.OnSubmit(); });
            break;
        case T::Cancel:
            if (GameObject* s = selected_.get())
                Execute<ICancelHandler>(s, [](ICancelHandler& h) { h.OnCancel(); });
            // Raised whether or not something is selected; an open dropdown listens here to close
            // itself.
            cancelled.Raise();
            break;
    }
}

GameObject* EventSystem::FirstSelectable() const {
    // The configured first choice wins as long as it is active; the tests below are not applied to
    // it.
    if (GameObject* f = firstSelected.get(); f && f->activeInHierarchy()) return f;
    // The top-left interactable selectable of the top-most canvas that has one.
    Selectable* best = nullptr;
    int bestOrder = 0;
    glm::vec2 bestPos{0};
    for (Selectable* s : world_->Enabled<Selectable>()) {
        if (!s->navigable || !s->IsInteractable()) continue;
        RectTransform* rt = s->gameObject().GetComponent<RectTransform>();
        // Without a layout there is no usable rectangle to compare.
        if (!rt || !rt->laidOut()) continue;
        Canvas* c = rt->canvas();
        int order = c ? c->sortOrder : 0;
        glm::vec2 pos{rt->rect().x, rt->rect().yMax()};
        // Tops within half a unit count as one row: with tops at 500.0 and 500.3, the one further
        // left wins.
        bool better = !best || order > bestOrder ||
                      (order == bestOrder && (pos.y > bestPos.y + 0.5f ||
                                              (std::abs(pos.y - bestPos.y) <= 0.5f && pos.x < bestPos.x)));
        if (better) {
            best = s;
            bestOrder = order;
            bestPos = pos;
        }
    }
    return best ? &best->gameObject() : nullptr;
}

void EventSystem::Navigate(glm::ivec2 dir) {
    GameObject* s = selected_.get();
    // With no usable selection, the first key press only selects a starting object and moves
    // nothing.
    if (!s || !s->activeInHierarchy()) {
        SetSelected(FirstSelectable());
        return;
    }
    AxisEventData e;
    // A diagonal counts as horizontal: (1, 1) moves right. A zero direction also comes this way
    // and ends as None.
    if (std::abs(dir.x) >= std::abs(dir.y))
        e.moveDir = dir.x < 0   ? AxisEventData::Direction::Left
                    : dir.x > 0 ? AxisEventData::Direction::Right
                                : AxisEventData::Direction::None;
    else
        e.moveDir = dir.y > 0 ? AxisEventData::Direction::Up : AxisEventData::Direction::Down;
    if (e.moveDir == AxisEventData::Direction::None) return;
    Execute<IMoveHandler>(s, [&](IMoveHandler& h) { h.OnMove(e); });
}

}  // namespace platform
