#pragma once
// The listener list of a widget (a button's onClick, a slider's onValueChanged). Listeners are
// plain functions (removed by the id AddListener returns, or all at once) or member functions of an
// object, held weakly and added once per (object, method) so a screen that connects its buttons each
// time it opens never stacks handlers. Invoking works on a snapshot of the list, like every event of
// the engine.
//
//   pause.onClick.RemoveAllListeners();
//   pause.onClick.AddListener([this] { OnPausedButtonClick(); });
#include <functional>
#include <string>
#include <utility>

#include "platform/core/Event.h"

namespace platform {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        int id = next_++;
        event_.Add(nullptr, "fn" + std::to_string(id), std::move(fn));
        return id;
    }
    template <class C>
    void AddListener(C* owner, void (C::*method)(Args...)) {
        event_.Add(owner, method);
    }
    void RemoveListener(int id) { event_.Remove(nullptr, "fn" + std::to_string(id)); }
    template <class C>
    void RemoveListener(C* owner, void (C::*method)(Args...)) {
        event_.Remove(owner, method);
    }
    void RemoveAllListeners() { event_.Clear(); }
    int listenerCount() const { return event_.Count(); }
    void Invoke(Args... args) { event_.Raise(args...); }

private:
    Event<Args...> event_;
    int next_ = 1;
};

}  // namespace platform
