#pragma once
// Frames from a real window: SDL events pumped once per frame (every raw event also goes to the
// event hook, which the input layer installs), real frame time from a steady clock, and the back
// buffer swapped after the frame is drawn. Focus changes are raised so the game can pause; the mouse
// is captured for looking while the game asks for it (platform::Cursor) and the window has focus.
#include <chrono>
#include <functional>
#include <memory>

#include "platform/app/Backend.h"
#include "platform/app/CommandLine.h"
#include "platform/core/Event.h"

union SDL_Event;

namespace platform {

class Window;

class WindowBackend final : public Backend {
public:
    // Null when no window can be opened (no display, no OpenGL 3.3); the reason is logged.
    static std::unique_ptr<WindowBackend> Create(const AppConfig& config);
    ~WindowBackend() override;

    bool PumpEvents() override;
    float FrameSeconds() override;
    void Present() override;
    bool HasWindow() const override { return true; }

    Window& window() { return *window_; }
    bool focused() const { return focused_; }
    void SetEventHook(std::function<void(const SDL_Event&)> hook);

    Event<bool> FocusChanged;  // true when the window gained focus, false when it lost it

private:
    WindowBackend() = default;
    std::unique_ptr<Window> window_;
    std::chrono::steady_clock::time_point last_;
    bool first_ = true;
    bool focused_ = true;
};

}  // namespace platform
