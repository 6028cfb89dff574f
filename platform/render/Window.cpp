/*
 * Opens an SDL window with a GL context, turns SDL's event queue into window events and wraps the
 * size, mode and vsync calls. Create sets the GL attributes, opens the window, makes the context
 * current and only then checks the version and sets vsync, as each step relies on the one before.
 * PollEvents also updates the focus and close flags that the getters report. The mode and vsync
 * fields change only when SDL accepts the request.
 */
#include "platform/render/Window.h"

#include <algorithm>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <spdlog/spdlog.h>

namespace platform {

namespace {

// Used both as window creation flags and as the argument of SDL_SetWindowFullscreen, where 0 means
// back to windowed.
Uint32 ModeFlags(WindowMode mode) {
    switch (mode) {
        case WindowMode::Borderless:
            return SDL_WINDOW_FULLSCREEN_DESKTOP;
        case WindowMode::Fullscreen:
            return SDL_WINDOW_FULLSCREEN;
        default:
            return 0;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDef& def) {
    // SDL counts subsystem starts; each window holds one and gives it back when it closes.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        spdlog::error("window: cannot start video: {}", SDL_GetError());
        return nullptr;
    }
    // These attributes must be set before SDL_CreateWindow, because the window's pixel format and
    // the context are chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | ModeFlags(def.mode);
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // Owned from here on, so each early return below destroys whatever window and context exist by
    // then.
    std::unique_ptr<Window> w(new Window());
    w->videoHeld_ = true;
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(def.width, 1), std::max(def.height, 1), flags);
    if (!w->window_) {
        spdlog::error("window: cannot open a {}x{} window: {}", def.width, def.height, SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        spdlog::error("window: no OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // epoxy reports major * 10 + minor, so 3.3 is 33 and 4.6 is 46. It asks the driver, which
    // needs the context to be current.
    if (epoxy_gl_version() < 33) {
        spdlog::error("window: OpenGL {}.{} found, 3.3 needed", epoxy_gl_version() / 10,
                      epoxy_gl_version() % 10);
        return nullptr;
    }
    w->mode_ = def.mode;
    // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent. A refusal
    // is not fatal: vsync_ just stays false.
    w->SetVsync(def.vsync);
    spdlog::info("window: {}x{} pixels, OpenGL {} on {}", w->drawableSize().x, w->drawableSize().y,
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

Window::~Window() {
    // Either pointer may be null when Create gave up part way. The context goes before the window
    // it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

std::vector<WindowEvent> Window::PollEvents() {
    std::vector<WindowEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The hook gets the event first, before the focus or close flags change, and also sees
        // events meant for other windows.
        if (hook_) hook_(e);
        // Closing the last window makes SDL send SDL_WINDOWEVENT_CLOSE and then SDL_QUIT, so
        // callers must cope with two Close entries. closeRequested_ is not reset here.
        if (e.type == SDL_QUIT) {
            closeRequested_ = true;
            out.push_back({WindowEvent::Type::Close});
        } else if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    out.push_back({WindowEvent::Type::Close});
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    out.push_back({WindowEvent::Type::FocusLost});
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    out.push_back({WindowEvent::Type::FocusGained});
                    break;
                // SDL sends this for resizes by the user and by SetSize alike. Its own data is in
                // window units, so the pixel size is asked for instead.
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    glm::ivec2 d = drawableSize();
                    out.push_back({WindowEvent::Type::Resized, d.x, d.y});
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.push_back({WindowEvent::Type::Minimized});
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    out.push_back({WindowEvent::Type::Restored});
                    break;
                default:
                    break;
            }
        }
    }
    return out;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// A 1280 wide window with 2560 drawable pixels gives 2. A zero width gives 1, which avoids the
// division, and smaller ratios are raised to 1.
float Window::pixelRatio() const {
    glm::ivec2 s = size(), d = drawableSize();
    return s.x > 0 ? std::max(1.0f, float(d.x) / float(s.x)) : 1.0f;
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
}

// On failure mode_ keeps the old value, so mode() goes on telling what is really shown.
void Window::SetMode(WindowMode mode) {
    if (SDL_SetWindowFullscreen(window_, ModeFlags(mode)) != 0) {
        spdlog::warn("window: cannot change the display mode: {}", SDL_GetError());
        return;
    }
    mode_ = mode;
}

bool Window::SetVsync(bool on) {
    // Adaptive vsync first (tears rather than stutters when a frame is late), then plain.
    bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)
                 : SDL_GL_SetSwapInterval(0) == 0;
    // A refused request leaves vsync_ at its former value; the caller learns of it only from the
    // result.
    if (ok) vsync_ = on;
    return ok;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace platform
