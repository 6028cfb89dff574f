/*
 * Runs a frame's dealings with the window: PumpEvents reads events, tracks focus and applies the
 * mouse capture asked for earlier, FrameSeconds measures time between its own calls, and Present
 * swaps the buffers. Create is the way to get an instance, so the other methods can rely on a
 * window being there.
 */
#include "platform/app/WindowBackend.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/input/Cursor.h"

#include "platform/render/Window.h"

namespace platform {

std::unique_ptr<WindowBackend> WindowBackend::Create(const AppConfig& config) {
    WindowDef def;
    def.width = config.width;
    def.height = config.height;
    def.mode = config.fullscreen   ? WindowMode::Fullscreen
               : config.borderless ? WindowMode::Borderless
                                   : WindowMode::Windowed;
    auto window = Window::Create(def);
    if (!window) return nullptr;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<WindowBackend> b(new WindowBackend());
    b->window_ = std::move(window);
    return b;
}

// Defined here because destroying the unique_ptr needs the full Window type, which the header only
// declares.
WindowBackend::~WindowBackend() = default;

void WindowBackend::SetEventHook(std::function<void(const SDL_Event&)> hook) {
    window_->SetEventHook(std::move(hook));
}

bool WindowBackend::PumpEvents() {
    for (const WindowEvent& e : window_->PollEvents()) {
        switch (e.type) {
            case WindowEvent::Type::Close:
                // Leaves at once: later events of this batch and the capture update below are
                // skipped.
                return false;
            case WindowEvent::Type::FocusLost:
                focused_ = false;
                FocusChanged.Raise(false);
                break;
            case WindowEvent::Type::FocusGained:
                focused_ = true;
                FocusChanged.Raise(true);
                break;
            default:
                break;
        }
    }
    // The last frame's request decides this frame's pointer. The focus is asked of SDL too: a window
    // that never received a focus event (several on one screen) must not count as focused.
    focused_ = focused_ && SDL_GetKeyboardFocus() == window_->sdlWindow();
    // TakeRequest() stands first so that it is called even without focus; the other way round, &&
    // would skip it.
    const bool capture = Cursor::TakeRequest() && focused_;
    if (capture != Cursor::captured()) {
        // A failed capture is not recorded, so the next frame that asks for it tries again. A
        // release is recorded even if SDL reports failure, so the UI gets its pointer events back.
        if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) == 0 || !capture)
            Cursor::SetCaptured(capture);
        else
            spdlog::debug("window: the mouse cannot be captured: {}", SDL_GetError());
    }
    return true;
}

float WindowBackend::FrameSeconds() {
    auto now = std::chrono::steady_clock::now();
    if (first_) {
        first_ = false;
        last_ = now;
        // The first call has no earlier frame to measure from, so it reports a nominal sixtieth of
        // a second.
        return 1.0f / 60.0f;
    }
    // Not clamped: after a stall of half a second the caller gets 0.5.
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return dt;
}

void WindowBackend::Present() { window_->Swap(); }

}  // namespace platform
