#pragma once
// Keyboard and mouse state gathered from the SDL events the app passes in between frames. A key
// pressed and released within one frame still counts as held for that frame, so quick taps are
// never lost. Mouse events that SDL synthesises from touches are ignored (the touch source has
// them). Owned by VirtualInput.
#include <array>
#include <cstdint>

union SDL_Event;

namespace platform {

class KeyboardMouseSource {
public:
    static constexpr int kKeyCount = 512;    // SDL_NUM_SCANCODES
    static constexpr int kMouseButtons = 6;  // SDL buttons 1..5

    void HandleEvent(const SDL_Event& e);
    // Freezes what happened since the last frame into the frame's view, then starts a new batch.
    void BeginFrame();
    // Forgets everything held (the window lost focus: no key stays stuck down).
    void ReleaseAll();

    // The frame's view
    bool key(int scancode) const { return scancode >= 0 && scancode < kKeyCount && frameKeys_[scancode]; }
    bool mouseButton(int button) const { return button > 0 && button < kMouseButtons && frameMouse_[button]; }
    float mouseDeltaX() const { return frameDx_; }  // pixels this frame, right positive
    float mouseDeltaY() const { return frameDy_; }  // pixels this frame, down positive (SDL)
    float wheel() const { return frameWheel_; }     // notches this frame, away from the player positive

private:
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> tapped_{};  // went down during this batch
    std::array<bool, kKeyCount> frameKeys_{};
    std::array<bool, kMouseButtons> mouseHeld_{};
    std::array<bool, kMouseButtons> mouseTapped_{};
    std::array<bool, kMouseButtons> frameMouse_{};
    float dx_ = 0, dy_ = 0, wheel_ = 0;
    float frameDx_ = 0, frameDy_ = 0, frameWheel_ = 0;
};

}  // namespace platform
