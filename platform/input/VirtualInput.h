#pragma once
// The game's virtual input: named axes and buttons ("Horizontal", "Fire1", ...) fed by keyboard and
// mouse, game controllers, on-screen touch controls, UI buttons and scripted timelines, all through
// one set of bindings. The app passes every SDL event to HandleEvent; BeginFrame (called by the
// InputSystem at the start of each frame) turns what happened since the last frame into the
// frame's state:
//   - GetButton is true while held; GetButtonDown only in the frame it went down, GetButtonUp only
//     in the frame it came up. A tap shorter than a frame is held for one frame.
//   - GetButtonDownSinceStep / UpSinceStep latch for physics-step readers: true from the frame it
//     happened until the next fixed step has run (EndFixedStep), so a press in a frame with no step
//     reaches the next step, and only the first of several steps in a frame sees it.
//   - A button bound with a latch (data/input.json) stays held after a short press of a device
//     until ReleaseLatch or the latch time passes: a mouse click fires one shot although the game
//     wants "Fire1" held for several frames. A button bound toggleOnRelease also reads as pressed
//     in the frame a device lets go of it (hold to aim), while SetToggleOnRelease(true), the default.
//     Both concern bound devices only (keys, mouse, pads, scripted keys and mouse buttons): touch
//     controls, UI presses and scripted presses by name keep the plain held state.
//   - GetAxis moves digital inputs (keys, pad buttons) towards their direction at `sensitivity`
//     and back at `gravity` per second; analog inputs (sticks, mouse, touch, UI, script) pass through
//     with their dead zone; the strongest input wins. GetAxisRaw is -1, 0 or 1 for digital inputs.
// Unknown names read as 0 / false and are logged once. Game code uses the Input accessor.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/input/GamepadSource.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputRebinding.h"
#include "platform/input/KeyboardMouseSource.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/TouchSource.h"

union SDL_Event;

namespace platform {

// Where an axis value came from, for the player's per-device look settings.
enum class InputDevice { Mouse = 0, Gamepad = 1, Touch = 2 };

class VirtualInput {
public:
    explicit VirtualInput(InputBindings bindings = {});
    ~VirtualInput();
    VirtualInput(const VirtualInput&) = delete;
    VirtualInput& operator=(const VirtualInput&) = delete;

    // The instance Input reads (the InputSystem's, or a test's). Null when none.
    static VirtualInput* Current();
    static void SetCurrent(VirtualInput* input);

    void SetBindings(InputBindings bindings);  // keeps nothing held
    const InputBindings& bindings() const { return bindings_; }

    void HandleEvent(const SDL_Event& e);
    void BeginFrame(float unscaledSeconds);
    void EndFixedStep();
    int64_t frame() const { return frame_; }  // frames begun

    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool GetButtonDownSinceStep(std::string_view name) const;
    bool GetButtonUpSinceStep(std::string_view name) const;
    bool HasAxis(std::string_view name) const { return axes_.find(name) != axes_.end(); }
    bool HasButton(std::string_view name) const { return buttons_.find(name) != buttons_.end(); }

    // Keys read directly, past the bindings (the taunt key "T"). SDL key names.
    bool GetKey(std::string_view keyName) const;
    bool GetKeyDown(std::string_view keyName) const;
    bool GetKeyUp(std::string_view keyName) const;

    // UI widgets drive buttons and axes by name, like an on-screen control. A name that has no
    // binding becomes a button (or axis) fed only this way.
    void PressButton(std::string_view name);
    // Lets go of a UI press and also ends a physical hold: the button reads released until every
    // device holding it has let go, so a press carried over from the previous screen does not fire.
    void ReleaseButton(std::string_view name);
    void SetAxis(std::string_view name, float value);  // held until ClearAxis
    // The game took what a latched press was for (the shot): from the next frame the button reads
    // as the devices hold it. Nothing when it is not latched.
    void ReleaseLatch(std::string_view name);
    bool IsLatched(std::string_view name) const;
    // The player's aim mode: true (the default) makes toggleOnRelease buttons follow the hold; false
    // leaves them press-to-toggle.
    void SetToggleOnRelease(bool enabled) { toggleOnRelease_ = enabled; }
    bool toggleOnRelease() const { return toggleOnRelease_; }
    void ClearAxis(std::string_view name);

    // The player's look settings per device: what `device` feeds into `axis` is multiplied by
    // `scale` (0..10, 1 when not finite) and negated when `invert`. Kept across SetBindings.
    void SetAxisTuning(std::string_view axis, InputDevice device, float scale, bool invert);

    // "Press a key" for the rebinding screen: from the next frame, the first key, mouse button, pad
    // button or trigger that goes down is captured instead of reaching the game (every bound button
    // reads released until its devices let go). Inputs held when the capture starts (as of the
    // last frame) do not count until pressed again.
    void BeginCapture();
    void CancelCapture();
    bool capturing() const { return capturing_; }
    // The captured input, once; empty while none.
    std::optional<InputRef> TakeCaptured();

    // A timeline that plays from the next frame; replaces the previous one.
    void SetScript(std::shared_ptr<ScriptedInput> script);
    bool scriptFinished() const;

    KeyboardMouseSource& keyboardMouse() { return keyboardMouse_; }
    GamepadSource& gamepads() { return gamepads_; }
    TouchSource& touch() { return touch_; }

private:
    struct ButtonState {
        int binding = -1;  // index into bindings_.buttons, -1 when fed only by UI, touch or script
        bool held = false, down = false, up = false;
        bool downLatch = false, upLatch = false;
        bool suppressed = false;
        bool uiHeld = false, uiTapped = false;
        bool boundHeld = false;  // a bound device held it last frame
        bool latched = false;
        float latchAge = 0;  // seconds since the latched press
    };
    struct AxisState {
        int binding = -1;
        float value = 0, raw = 0;
        float digital = 0;  // the smoothed key / pad-button part
        bool uiSet = false;
        float uiValue = 0;
    };

    ButtonState& Button(std::string_view name);
    AxisState& Axis(std::string_view name);
    const ButtonState* FindButton(std::string_view name) const;
    const AxisState* FindAxis(std::string_view name) const;
    bool BoundHeld(const ButtonState& b) const;
    void UpdateAxis(std::string_view name, AxisState& a, float dt);
    int KeyCode(std::string_view keyName) const;
    void CaptureFrame();
    void ScanCapture(std::optional<InputRef>* found);
    struct Tuning {
        float scale = 1;
        bool invert = false;
        float Apply(float v) const { return v * scale * (invert ? -1.0f : 1.0f); }
    };
    const Tuning& TuningOf(std::string_view axis, InputDevice device) const;

    InputBindings bindings_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, AxisState, std::less<>> axes_;
    KeyboardMouseSource keyboardMouse_;
    GamepadSource gamepads_;
    TouchSource touch_;
    std::shared_ptr<ScriptedInput> script_;
    int scriptFrame_ = 0;
    std::array<bool, KeyboardMouseSource::kKeyCount> keys_{}, prevKeys_{};
    int64_t frame_ = 0;
    bool toggleOnRelease_ = true;
    std::map<std::string, std::array<Tuning, 3>, std::less<>> tuning_;
    bool capturing_ = false;
    bool swallow_ = false;  // a capture ended this frame: the press must not reach the game
    std::optional<InputRef> captured_;
    std::array<bool, KeyboardMouseSource::kKeyCount> captureKeys_{};
    std::array<bool, KeyboardMouseSource::kMouseButtons> captureMouse_{};
    std::array<bool, GamepadSource::kButtons> capturePad_{};
    std::array<bool, GamepadSource::kAxes> captureAxes_{};
    mutable std::set<std::string, std::less<>> warned_;
    mutable std::map<std::string, int, std::less<>> keyCodes_;
};

}  // namespace platform
