#pragma once
// Whether the mouse drives the view (hidden, held in the window, reporting only its motion) or
// points at the interface. Game code asks for mouse look every frame it wants it; the window grants
// it only while it has the focus and lets the pointer go the first frame nobody asks, so a menu, a
// pause screen or a lost focus frees the pointer without anyone having to remember to.
namespace platform {

class Cursor {
public:
    // This frame the mouse looks.
    static void RequestCapture() { requested_ = true; }
    // Whether capture was asked for since the last call (the window reads it once a frame).
    static bool TakeRequest() {
        const bool r = requested_;
        requested_ = false;
        return r;
    }
    // The window holds the mouse now: pointer events do not reach the interface.
    static bool captured() { return captured_; }
    static void SetCaptured(bool on) { captured_ = on; }

private:
    static inline bool requested_ = false;
    static inline bool captured_ = false;
};

}  // namespace platform
