#pragma once
// Routes UI input to widgets. Pointers (the mouse and any number of touches) hit the top-most
// graphic under them — canvases by sort order, then draw order within a canvas — skipping
// decoration (raycastTarget false), branches whose canvas group lets pointers through, and whatever
// a mask clips away. The hit object's nearest handler up the hierarchy gets enter / exit, down /
// up / click, begin drag / drag / end drag (after the pointer moves `dragThreshold` pixels; a drag
// taken by another object than the pressed one, a scroll view under a button, cancels the press) and
// scroll. Navigation input moves the selection between selectables, submits and cancels.
// Driven by UISystem every frame on unscaled time, so menus work while the game is paused.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIInputSource.h"

namespace platform {

class GameObject;
class World;

class EventSystem {
public:
    EventSystem() = default;
    void Bind(World* world) { world_ = world; }

    float dragThreshold = 10;       // screen pixels a pressed pointer moves before a drag begins
    Ref<GameObject> firstSelected;  // selected by the first navigation input when nothing is

    void SetSource(UIInputSource* source) { source_ = source; }
    // While set, the source is drained and its events dropped: a rebinding capture takes the next
    // press, and the Enter or click it is must not also press a button of the screen.
    void SetSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }
    // Drains the source and routes its events (the canvases must be laid out).
    void Process();
    void Handle(const UIInputEvent& e);

    // The object of the top-most graphic that takes pointers at a screen position, or null.
    GameObject* Raycast(glm::vec2 screenPx) const;
    // Whether a pointer is over a widget (the game ignores such presses for shooting or turning).
    bool IsPointerOverUI(int pointerId = -1) const;
    bool IsPointerDown(int pointerId = -1) const;

    GameObject* selected() const { return selected_.get(); }
    void SetSelected(GameObject* object);
    // Whether the player is steering with keys or a pad (the last input was a navigation move, a
    // submit or a cancel) rather than a pointer: the UI then rings the selected widget.
    bool navigating() const { return navigating_; }

    // Raised on a cancel input (Escape / B) after the selected object's ICancelHandler.
    Event<> cancelled;

    // The nearest object from `from` upwards with an active, enabled component implementing I.
    template <class I>
    static GameObject* FindHandler(GameObject* from);
    // Calls `f` on every active, enabled component of `target` implementing I.
    template <class I, class F>
    static bool Execute(GameObject* target, F&& f);

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        Ref<GameObject> hover;  // the enter handler being hovered
    };
    Pointer& PointerFor(int id);
    void Moved(Pointer& p, glm::vec2 position);
    void UpdateHover(Pointer& p, GameObject* hit);
    void Released(Pointer& p, bool cancelled);
    void Navigate(glm::ivec2 dir);
    GameObject* FirstSelectable() const;

    World* world_ = nullptr;
    UIInputSource* source_ = nullptr;
    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    std::vector<UIInputEvent> scratch_;
    bool suspended_ = false;
    bool navigating_ = true;  // until the first pointer input
};

}  // namespace platform

#include "platform/core/GameObject.h"

namespace platform {

template <class I>
GameObject* EventSystem::FindHandler(GameObject* from) {
    for (GameObject* o = from; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (!c->IsDestroying() && c->enabled() && dynamic_cast<I*>(c.get())) return o;
    }
    return nullptr;
}

template <class I, class F>
bool EventSystem::Execute(GameObject* target, F&& f) {
    if (!target || target->IsDestroying() || !target->activeInHierarchy()) return false;
    // Handlers may add components; collect first, then call.
    std::vector<Ref<Component>> targets;
    for (auto& c : target->components())
        if (!c->IsDestroying() && c->enabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
    return !targets.empty();
}

}  // namespace platform
