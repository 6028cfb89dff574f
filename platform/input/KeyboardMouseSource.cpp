/*
 * Gathers SDL key, button, motion and wheel events into a running batch, then turns that batch
 * into a view that holds for one frame. HandleEvent writes only the batch and BeginFrame copies it
 * into the frame members, so the getters give the same answer from one BeginFrame to the next.
 */
#include "platform/input/KeyboardMouseSource.h"

#include <SDL.h>

namespace platform {

// The header spells the count as a plain number to stay free of SDL; the key arrays need a slot
// for every scancode.
static_assert(KeyboardMouseSource::kKeyCount == SDL_NUM_SCANCODES);

void KeyboardMouseSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = e.key.keysym.scancode;
            // A repeat adds nothing to a key that is already down, and the range test keeps the
            // array index valid.
            if (code <= 0 || code >= kKeyCount || e.key.repeat) return;
            const bool down = e.type == SDL_KEYDOWN;
            if (down) tapped_[code] = true;
            held_[code] = down;
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = e.button.button;
            if (b <= 0 || b >= kMouseButtons) return;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) mouseTapped_[b] = true;
            mouseHeld_[b] = down;
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            dx_ += static_cast<float>(e.motion.xrel);
            dy_ += static_cast<float>(e.motion.yrel);
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            const float notches = static_cast<float>(e.wheel.y);
            wheel_ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return;
        default:
            return;
    }
}

void KeyboardMouseSource::BeginFrame() {
    // A key that went down and up since the last frame has held_ false but tapped_ true, so it
    // reads as held now and as released next frame.
    for (int i = 0; i < kKeyCount; ++i) frameKeys_[i] = held_[i] || tapped_[i];
    for (int i = 0; i < kMouseButtons; ++i) frameMouse_[i] = mouseHeld_[i] || mouseTapped_[i];
    tapped_.fill(false);
    mouseTapped_.fill(false);
    frameDx_ = dx_;
    frameDy_ = dy_;
    frameWheel_ = wheel_;
    dx_ = dy_ = wheel_ = 0;
}

// The frame's view is left alone, so the keys read as released from the next BeginFrame on.
void KeyboardMouseSource::ReleaseAll() {
    held_.fill(false);
    tapped_.fill(false);
    mouseHeld_.fill(false);
    mouseTapped_.fill(false);
}

}  // namespace platform
