#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (functions loaded by libepoxy).
// The app creates one when not headless, polls its events once per frame and swaps after rendering.
// Window events the game cares about (close, focus, resize) come back from PollEvents; every raw SDL
// event is also handed to an optional hook so the input layer sees keys, mouse, pads and touch without
// a second event loop. Sizes: `size()` is in window units (what the desktop reports), `drawableSize()`
// in pixels, which differ on high-DPI screens; the renderer and the UI overlay work in pixels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace platform {

enum class WindowMode { Windowed, Borderless, Fullscreen };

struct WindowDef {
    std::string title = "Orvane Commando";
    int width = 1280, height = 720;  // window units, >= 1
    WindowMode mode = WindowMode::Windowed;
    bool vsync = true;
    bool resizable = true;
    bool highDpi = true;
    bool visible = true;
};

struct WindowEvent {
    enum class Type { Close, FocusLost, FocusGained, Resized, Minimized, Restored };
    Type type;
    int width = 0, height = 0;  // for Resized: the new drawable size in pixels
};

class Window {
public:
    // Opens the window and its GL context; null (with the reason logged) when there is no display or
    // no OpenGL 3.3 core context to be had.
    static std::unique_ptr<Window> Create(const WindowDef& def);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue; returns the window events of this frame in order.
    std::vector<WindowEvent> PollEvents();
    void SetEventHook(std::function<void(const SDL_Event&)> hook) { hook_ = std::move(hook); }
    void Swap();

    glm::ivec2 size() const;          // window units
    glm::ivec2 drawableSize() const;  // pixels
    float pixelRatio() const;         // drawable pixels per window unit, >= 1 on high-DPI screens
    void SetSize(int width, int height);
    void SetMode(WindowMode mode);
    WindowMode mode() const { return mode_; }
    bool SetVsync(bool on);  // false when the driver refuses
    bool vsync() const { return vsync_; }
    void SetTitle(const std::string& title);
    bool focused() const { return focused_; }
    bool closeRequested() const { return closeRequested_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::function<void(const SDL_Event&)> hook_;
    WindowMode mode_ = WindowMode::Windowed;
    bool vsync_ = false;
    bool focused_ = true;
    bool closeRequested_ = false;
    bool videoHeld_ = false;
};

}  // namespace platform
