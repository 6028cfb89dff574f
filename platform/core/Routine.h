#pragma once
// Routines: game logic that waits. A routine is a C++20 coroutine returning `Routine`, started on a
// component with `StartRoutine("Name", Body())`. Its body runs at once up to its first wait; the world
// resumes it each frame once the wait is over. Starting a name that is running replaces it; a routine
// ends when its host object is deactivated or destroyed (not when the component is disabled).
//
//   platform::Routine MissionHandler::Close() {
//       co_await platform::Wait(1.0f);          // scaled seconds: stands still at time scale 0
//       co_await platform::WaitFrame();
//       co_await platform::WaitUntil([this] { return ready; });
//       co_await OtherRoutine();                // runs the inner routine to its end
//   }
//
// Write routine bodies as member or free functions: a lambda coroutine's captures die with the lambda.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class Routine {
public:
    enum class WaitKind { None, Frame, Scaled, Realtime, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        int64_t frame = 0;  // frame on which the wait began; waits finish on a later frame
        double until = 0;   // clock value that ends a timed wait
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;  // inner routine being awaited

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    // Resumes the routine if its wait is over; returns true once it has finished.
    bool Step();
    // Runs the body to its first wait (what starting a routine does).
    void Begin();
    Handle Release() { return std::exchange(h_, {}); }
    Handle handle() const { return h_; }
    // Resumes the routine behind `h` if its wait is over; true once it has finished.
    static bool StepHandle(Handle h);

    // Awaiting a routine from inside another runs it at once and resumes the outer one when it ends.
    bool await_ready() const noexcept { return Done(); }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (h_) {
            DestroyChain(h_);
            h_ = {};
        }
    }
    static void DestroyChain(Handle h);
    Handle h_;
};

struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Scaled seconds; a zero-second wait finishes on the next frame even at time scale 0.
WaitAwaiter Wait(float seconds);
WaitAwaiter WaitRealtime(float seconds);
WaitAwaiter WaitFrame();
// Polled once per frame from the next frame on, also at time scale 0.
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);

}  // namespace platform
