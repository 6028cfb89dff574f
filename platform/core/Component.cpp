/*
 * Connects a component to its owner and world. Routines and timed calls are passed on to the world
 * together with the component itself, while the enabled flag and the message handlers are kept
 * here. Whatever goes through world() or transform() needs an owner; changing or querying the
 * enabled state also works without one.
 */
#include "platform/core/Component.h"

#include <cassert>

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

// Every way out of the world runs OnDisable first, which takes the component off the world's lists.
Component::~Component() { assert(!listed_); }

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    // Setting the same value again does not notify the world. On a real change the flag is updated
    // first, so the world already sees the new state.
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->world().ComponentEnabledChanged(*this);
}

void Component::StartRoutine(std::string name, Routine routine) {
    world().StartRoutine(*this, std::move(name), std::move(routine));
}
void Component::StopRoutine(std::string_view name) { world().StopRoutine(*this, name); }
void Component::StopAllRoutines() { world().StopAllRoutines(*this); }
bool Component::IsRoutineRunning(std::string_view name) const {
    return world().IsRoutineRunning(*this, name);
}

void Component::Invoke(std::string name, float seconds) {
    // The -1 stands where InvokeRepeating passes its interval and marks a call that does not
    // repeat.
    world().ScheduleInvoke(*this, std::move(name), seconds, -1, nullptr);
}
void Component::Invoke(std::string name, float seconds, std::function<void()> fn) {
    world().ScheduleInvoke(*this, std::move(name), seconds, -1, std::move(fn));
}
void Component::InvokeRepeating(std::string name, float firstSeconds, float repeatSeconds) {
    // Keeps the interval above zero: 0 or a negative value becomes 0.001 seconds.
    world().ScheduleInvoke(*this, std::move(name), firstSeconds,
                           repeatSeconds < 0.001f ? 0.001f : repeatSeconds, nullptr);
}
void Component::CancelInvoke(std::string_view name) { world().CancelInvoke(*this, name); }
void Component::CancelInvoke() { world().CancelAllInvokes(*this); }
bool Component::IsInvoking(std::string_view name) const { return world().IsInvoking(*this, name); }
bool Component::IsInvoking() const { return world().IsInvoking(*this); }

bool Component::HandleMessage(std::string_view name, const MessageArg& arg) {
    bool handled = false;
    // Every handler of that name runs, in order of registration. The loop goes by index and
    // rereads the size because a handler that registers another can reallocate the vector; a new
    // one with the same name is then reached in this same pass.
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].name != name) continue;
        auto fn = handlers_[i].fn;  // the handler may register more handlers
        fn(arg);
        handled = true;
    }
    return handled;
}

bool Component::HasHandler(std::string_view name) const {
    for (auto& h : handlers_)
        if (h.name == name) return true;
    return false;
}

}  // namespace platform
