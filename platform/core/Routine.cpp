/*
 * Runs coroutines step by step against the clock of the current world. Awaiting a wait stores its
 * condition in the promise and suspends; awaiting another routine hangs it below the caller as a
 * child. Each step goes down to the innermost child, resumes it once its wait is over and, when it
 * finishes, frees it and resumes its caller in the same step.
 */
#include "platform/core/Routine.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "platform/core/World.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    spdlog::critical("a routine threw an exception; game logic must not throw");
    std::terminate();
}

namespace {
bool WaitOver(Routine::promise_type& p) {
    World* w = World::Current();
    if (!w) return true;
    const Time& t = w->time();
    switch (p.wait) {
        case Routine::WaitKind::None:
            return true;
        case Routine::WaitKind::Frame:
            return t.frameCount > p.frame;
        case Routine::WaitKind::Scaled:
            // Even a wait of zero seconds lasts until a later frame. The small margin keeps
            // floating-point rounding from costing an extra frame.
            return t.frameCount > p.frame && t.time + 1e-9 >= p.until;
        case Routine::WaitKind::Realtime:
            return t.frameCount > p.frame && t.unscaledTime + 1e-9 >= p.until;
        case Routine::WaitKind::Until:
            return t.frameCount > p.frame && (!p.predicate || p.predicate());
    }
    return true;
}
}  // namespace

bool Routine::StepHandle(Handle h) {
    if (!h || h.done()) return true;
    auto& p = h.promise();
    if (p.child) {
        if (!StepHandle(p.child)) return false;
        DestroyChain(p.child);
        p.child = {};
    } else if (!WaitOver(p)) {
        return false;
    }
    // Cleared before resuming, because the body may set its next wait during resume.
    p.wait = WaitKind::None;
    p.predicate = nullptr;
    h.resume();
    return h.done();
}

bool Routine::Step() { return StepHandle(h_); }

void Routine::Begin() {
    if (h_ && !h_.done()) h_.resume();
}

bool Routine::await_suspend(Handle outer) {
    Handle inner = Release();
    // Starts at once; only a routine still suspended afterwards becomes a child.
    inner.resume();
    if (inner.done()) {
        inner.destroy();
        return false;  // nothing to wait for: go straight on
    }
    outer.promise().child = inner;
    return true;
}

void Routine::DestroyChain(Handle h) {
    // Innermost first, since a child may hold references to its caller's locals.
    if (h.promise().child) DestroyChain(h.promise().child);
    h.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    World* w = World::Current();
    p.wait = kind;
    p.frame = w ? w->time().frameCount : 0;
    p.predicate = std::move(predicate);
    if (kind == Routine::WaitKind::Scaled) p.until = (w ? w->time().time : 0) + seconds;
    if (kind == Routine::WaitKind::Realtime) p.until = (w ? w->time().unscaledTime : 0) + seconds;
}

WaitAwaiter Wait(float seconds) { return {Routine::WaitKind::Scaled, seconds, nullptr}; }
WaitAwaiter WaitRealtime(float seconds) { return {Routine::WaitKind::Realtime, seconds, nullptr}; }
WaitAwaiter WaitFrame() { return {Routine::WaitKind::Frame, 0, nullptr}; }
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {Routine::WaitKind::Until, 0, std::move(predicate)};
}
WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    // Holds while p is true by waiting until its negation.
    return {Routine::WaitKind::Until, 0, [p = std::move(predicate)] { return !p(); }};
}

}  // namespace platform
