/*
 * Merges keyboard, mouse, gamepads, touch, an optional script and calls from the UI into named
 * buttons and axes that the game queries. Events reach the devices through HandleEvent; BeginFrame
 * then freezes the devices' views, applies the script, checks for a captured input and works out
 * the buttons and axes, in that order, because each stage reads the one before. The Get methods
 * read these stored results. Edges meant for physics steps collect in separate latches until
 * EndFixedStep clears them.
 */
#include "platform/input/VirtualInput.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A plain pointer that owns nothing; the destructor clears it if it still points at the object
// being destroyed.
VirtualInput* gCurrent = nullptr;

float MoveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target when it is within reach, so a ramp neither overshoots nor
    // jitters around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Take the input pushed furthest: a stick nudged while a key is held must not cancel the key.
void Strongest(float& best, float candidate) {
    if (std::fabs(candidate) > std::fabs(best)) best = candidate;
}

float StickValue(float v, const PadAxisBinding& b) {
    const float mag = std::fabs(v);
    if (mag <= b.deadZone) return 0.0f;
    // Stretches what is left beyond the dead zone back to 0..1, so there is no jump at its edge.
    // With a dead zone of 0.2, a push of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and the sign is put
    // back below.
    const float scaled = std::min(1.0f, (mag - b.deadZone) / (1.0f - b.deadZone));
    return (v < 0 ? -scaled : scaled) * b.sensitivity * (b.invert ? -1.0f : 1.0f);
}

}  // namespace

VirtualInput::VirtualInput(InputBindings bindings) { SetBindings(std::move(bindings)); }

VirtualInput::~VirtualInput() {
    // Another input may have become current since; that one must stay.
    if (gCurrent == this) gCurrent = nullptr;
}

VirtualInput* VirtualInput::Current() { return gCurrent; }
void VirtualInput::SetCurrent(VirtualInput* input) { gCurrent = input; }

void VirtualInput::SetBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    // The states refer to bindings by index, so they are rebuilt whenever the bindings change.
    // This also drops held, latched and UI-set state; names without a binding come back when a
    // script, the touch layout or a UI call uses them.
    buttons_.clear();
    axes_.clear();
    for (size_t i = 0; i < bindings_.buttons.size(); ++i)
        buttons_[bindings_.buttons[i].name].binding = static_cast<int>(i);
    for (size_t i = 0; i < bindings_.axes.size(); ++i)
        axes_[bindings_.axes[i].name].binding = static_cast<int>(i);
}

VirtualInput::ButtonState& VirtualInput::Button(std::string_view name) {
    auto it = buttons_.find(name);
    // Creates an entry on first use, with no binding, so that a script, touch control or UI call
    // can drive a name the bindings don't list.
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
    return it->second;
}

VirtualInput::AxisState& VirtualInput::Axis(std::string_view name) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisState{}).first;
    return it->second;
}

const VirtualInput::ButtonState* VirtualInput::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    // The set remembers names already reported, so a query made every frame logs a single warning.
    // The null result makes the callers answer false or 0.
    if (warned_.insert(std::string(name)).second) spdlog::warn("input: no button named '{}'", name);
    return nullptr;
}

const VirtualInput::AxisState* VirtualInput::FindAxis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    if (warned_.insert(std::string(name)).second) spdlog::warn("input: no axis named '{}'", name);
    return nullptr;
}

void VirtualInput::HandleEvent(const SDL_Event& e) {
    keyboardMouse_.HandleEvent(e);
    gamepads_.HandleEvent(e);
    touch_.HandleEvent(e);
    // The touch source doesn't look at window events itself, so its fingers are dropped here.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) touch_.ReleaseAll();
}

// Reads the devices' frame views, so it gives this frame's answer only after their BeginFrame.
// Scripted keys and mouse buttons count like real ones; touch, script button names and the UI are
// added by the caller.
bool VirtualInput::BoundHeld(const ButtonState& b) const {
    if (b.binding < 0) return false;
    const ButtonBinding& bind = bindings_.buttons[static_cast<size_t>(b.binding)];
    for (int k : bind.keys)
        if (keyboardMouse_.key(k) || (script_ && script_->key(k))) return true;
    for (int m : bind.mouse)
        if (keyboardMouse_.mouseButton(m) || (script_ && script_->mouseButton(m))) return true;
    for (int p : bind.padButtons)
        if (gamepads_.button(p)) return true;
    for (const PadAxisButton& a : bind.padAxes)
        if (gamepads_.axis(a.axis) >= a.threshold) return true;
    return false;
}

void VirtualInput::UpdateAxis(std::string_view name, AxisState& a, float dt) {
    // The dead value here serves axes without a binding; a bound axis brings its own.
    float value = 0, raw = 0, dead = 0.001f;
    if (a.binding >= 0) {
        const AxisBinding& bind = bindings_.axes[static_cast<size_t>(a.binding)];
        dead = bind.dead;
        float pos = 0, neg = 0;  // the strongest press each way
        for (const KeyPair& k : bind.keys) {
            if (keyboardMouse_.key(k.positive)) pos = std::max(pos, k.value);
            if (keyboardMouse_.key(k.negative)) neg = std::max(neg, k.value);
        }
        for (const PadButtonPair& p : bind.padButtons) {
            if (gamepads_.button(p.positive)) pos = 1;
            if (gamepads_.button(p.negative)) neg = 1;
        }
        // Opposite keys of equal value cancel to 0, and the axis then falls back by gravity.
        const float target = pos - neg;
        if (target != 0) {
            // With snap, reversing starts from the centre: at 0.6 with target -1, sensitivity 3
            // and a 0.1 s frame, the value goes to 0 and then to -0.3, instead of to 0.3.
            if (bind.snap && a.digital * target < 0) a.digital = 0;
            a.digital = MoveTowards(a.digital, target, bind.sensitivity * dt);
        } else {
            a.digital = MoveTowards(a.digital, 0, bind.gravity * dt);
        }
        value = a.digital;
        // Raw takes the keys' target at once, without the ramp.
        raw = target;
        for (const MouseAxisBinding& m : bind.mouse) {
            const float d = m.axis == MouseAxis::X   ? keyboardMouse_.mouseDeltaX()
                            : m.axis == MouseAxis::Y ? keyboardMouse_.mouseDeltaY()
                                                     : keyboardMouse_.wheel();
            // The mouse delta is already the distance moved this frame, so it isn't multiplied by
            // the frame time.
            const float v =
                TuningOf(name, InputDevice::Mouse).Apply(d * m.sensitivity * (m.invert ? -1.0f : 1.0f));
            Strongest(value, v);
            Strongest(raw, v);
        }
        for (const PadAxisBinding& p : bind.padAxes) {
            // A perSecond binding treats the stick as a rate; multiplying by the frame time makes
            // a held stick add up to the same amount per second at any frame rate.
            const float v = TuningOf(name, InputDevice::Gamepad)
                                .Apply(StickValue(gamepads_.axis(p.axis), p) * (p.perSecond ? dt : 1.0f));
            Strongest(value, v);
            Strongest(raw, v);
        }
    }
    float other = 0;
    if (touch_.axis(name, other)) {
        other = TuningOf(name, InputDevice::Touch).Apply(other);
        Strongest(value, other);
        Strongest(raw, other);
    }
    // Script and UI values enter without the player's tuning, which is applied only to mouse,
    // gamepad and touch.
    if (script_ && script_->axis(name, other)) {
        Strongest(value, other);
        Strongest(raw, other);
    }
    // A UI value competes with the devices instead of replacing them, so setting 0 doesn't cancel
    // a held key.
    if (a.uiSet) {
        Strongest(value, a.uiValue);
        Strongest(raw, a.uiValue);
    }
    a.value = std::fabs(value) < dead ? 0.0f : value;
    a.raw = std::fabs(raw) < dead ? 0.0f : raw;
}

void VirtualInput::BeginFrame(float unscaledSeconds) {
    // A long stall counts as at most one second, and a time that isn't finite counts as zero, so
    // ramps and latch ages stay bounded.
    const float dt = std::isfinite(unscaledSeconds) ? std::clamp(unscaledSeconds, 0.0f, 1.0f) : 0.0f;
    ++frame_;
    keyboardMouse_.BeginFrame();
    gamepads_.BeginFrame();
    touch_.BeginFrame();
    if (script_) {
        // The counter rises after the call, so the first frame after SetScript applies frame 0.
        script_->Apply(scriptFrame_++);
        // Entries for script and touch names must exist before the loops below, which visit only
        // names already in the maps.
        for (const std::string& n : script_->heldButtons()) Button(n);
        for (const auto& [n, v] : script_->axes()) Axis(n);
    }
    for (const TouchButtonDef& d : touch_.buttonDefs()) Button(d.button);
    for (const TouchStickDef& d : touch_.stickDefs()) {
        Axis(d.axisX);
        Axis(d.axisY);
    }

    // Must happen before keys_ is refilled: GetKeyDown and GetKeyUp compare the two arrays.
    prevKeys_ = keys_;
    for (int i = 0; i < KeyboardMouseSource::kKeyCount; ++i)
        keys_[i] = keyboardMouse_.key(i) || (script_ && script_->key(i));
    // Runs after the devices and keys_ are up to date and before the buttons, so a key taken as a
    // new binding can be kept from acting in this same frame.
    CaptureFrame();

    for (auto& [name, b] : buttons_) {
        const ButtonBinding* bind =
            b.binding >= 0 ? &bindings_.buttons[static_cast<size_t>(b.binding)] : nullptr;
        const bool bound = BoundHeld(b);
        const bool pressed = bound && !b.boundHeld;
        const bool letGo = !bound && b.boundHeld;
        b.boundHeld = bound;
        // A press on a latching button keeps it held after the key is let go, until ReleaseLatch,
        // ReleaseButton or the time limit. With a latch of 0.5 and frames of 0.25 s, a quick tap
        // is held in the press frame and the next, and ends in the one after.
        if (bind && bind->latch > 0) {
            if (pressed) {
                b.latched = true;
                b.latchAge = 0;
            } else if (b.latched) {
                // A press the game never took (a reload ran) must not leave the button down.
                b.latchAge += dt;
                if (b.latchAge >= bind->latch) b.latched = false;
            }
        }
        const bool device = bound || touch_.button(name) || (script_ && script_->button(name));
        // Input pressed during a capture, or the one that ended it, must not also trigger the
        // button it is bound to.
        if ((capturing_ || swallow_) && bound) b.suppressed = true;
        bool held = device || b.uiHeld || b.uiTapped || b.latched;
        b.uiTapped = false;
        // Kept from before the flag is cleared, so that letting go of a suppressed key doesn't
        // count as a release press below.
        const bool wasSuppressed = b.suppressed;
        if (b.suppressed) {
            // Suppression lasts until the devices and the UI have all let go; held stays false in
            // that last frame as well.
            if (!device && !b.uiHeld) b.suppressed = false;
            held = false;
        }
        // With the option on, letting go of the bound input raises down a second time, so code
        // that toggles on down switches back. That frame can report down and up together.
        const bool releasePress =
            letGo && !wasSuppressed && toggleOnRelease_ && bind && bind->toggleOnRelease;
        b.down = (held && !b.held) || releasePress;
        b.up = !held && b.held;
        b.held = held;
        // Edges pile up until EndFixedStep, so a press in a frame that runs no physics step is
        // still seen by the next step.
        b.downLatch = b.downLatch || b.down;
        b.upLatch = b.upLatch || b.up;
    }
    for (auto& [name, a] : axes_) UpdateAxis(name, a, dt);
    // Lasts one frame; suppressed carries the effect on from here for as long as the input is
    // held.
    swallow_ = false;
}

void VirtualInput::CaptureFrame() {
    if (!capturing_) return;
    std::optional<InputRef> found;
    ScanCapture(&found);
    if (found) {
        captured_ = found;
        // One input ends the capture; swallow_ covers the rest of this frame, since capturing_ is
        // already off when the buttons are worked out.
        capturing_ = false;
        swallow_ = true;
    }
}

// Compares what is held now with what was held at the last scan; the first input that went down
// in between is `found` (when asked for). Only the triggers count among the pad's axes: a stick
// pushed to one side is movement, not a binding.
void VirtualInput::ScanCapture(std::optional<InputRef>* found) {
    // The earlier state is updated for each input even after one is found, or when none is asked
    // for. If several go down in one frame, scan order decides: keys, mouse buttons, pad buttons,
    // then triggers.
    auto edge = [&](bool now, bool& before, InputRef ref) {
        if (found && now && !before && !*found) *found = ref;
        before = now;
    };
    for (int i = 0; i < KeyboardMouseSource::kKeyCount; ++i)
        edge(keys_[static_cast<size_t>(i)], captureKeys_[static_cast<size_t>(i)], {InputRef::Kind::Key, i});
    for (int m = 1; m < KeyboardMouseSource::kMouseButtons; ++m)
        edge(keyboardMouse_.mouseButton(m) || (script_ && script_->mouseButton(m)),
             captureMouse_[static_cast<size_t>(m)], {InputRef::Kind::MouseButton, m});
    for (int p = 0; p < GamepadSource::kButtons; ++p)
        edge(gamepads_.button(p), capturePad_[static_cast<size_t>(p)], {InputRef::Kind::PadButton, p});
    for (int a : {static_cast<int>(SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                  static_cast<int>(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)})
        edge(gamepads_.axis(a) >= 0.5f, captureAxes_[static_cast<size_t>(a)], {InputRef::Kind::PadAxis, a});
}

void VirtualInput::BeginCapture() {
    // What is held now (the Enter or click that asked for the capture) is not the answer.
    ScanCapture(nullptr);
    // Enter held at this point can still be chosen, but only after it is let go and pressed again.
    capturing_ = true;
    captured_.reset();
}

void VirtualInput::CancelCapture() {
    capturing_ = false;
    captured_.reset();
}

// Hands the result over once; a second call returns nothing until another capture succeeds.
std::optional<InputRef> VirtualInput::TakeCaptured() {
    std::optional<InputRef> out = captured_;
    captured_.reset();
    return out;
}

void VirtualInput::SetAxisTuning(std::string_view axis, InputDevice device, float scale, bool invert) {
    auto it = tuning_.find(axis);
    if (it == tuning_.end()) it = tuning_.emplace(std::string(axis), std::array<Tuning, 3>{}).first;
    // A scale that isn't finite falls back to 1, which leaves the speed unchanged; others are
    // limited to 0..10, so a negative one becomes 0 and direction is left to invert.
    const float s = std::isfinite(scale) ? std::clamp(scale, 0.0f, 10.0f) : 1.0f;
    it->second[static_cast<size_t>(device)] = Tuning{s, invert};
}

const VirtualInput::Tuning& VirtualInput::TuningOf(std::string_view axis, InputDevice device) const {
    // A shared default for axes nobody has tuned, which lets the function return a reference
    // without adding an entry.
    static const Tuning kNone;
    auto it = tuning_.find(axis);
    return it == tuning_.end() ? kNone : it->second[static_cast<size_t>(device)];
}

void VirtualInput::EndFixedStep() {
    // Once cleared, a second physics step in the same frame doesn't see the same press again.
    for (auto& [name, b] : buttons_) b.downLatch = b.upLatch = false;
}

float VirtualInput::GetAxis(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    return a ? a->value : 0.0f;
}

float VirtualInput::GetAxisRaw(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    return a ? a->raw : 0.0f;
}

bool VirtualInput::GetButton(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    return b && b->held;
}

bool VirtualInput::GetButtonDown(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    return b && b->down;
}

bool VirtualInput::GetButtonUp(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    return b && b->up;
}

bool VirtualInput::GetButtonDownSinceStep(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    return b && b->downLatch;
}

bool VirtualInput::GetButtonUpSinceStep(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    return b && b->upLatch;
}

int VirtualInput::KeyCode(std::string_view keyName) const {
    auto it = keyCodes_.find(keyName);
    if (it == keyCodes_.end()) {
        const int code = InputBindings::KeyFromName(keyName);
        if (code < 0) spdlog::warn("input: no key named '{}'", keyName);
        // Unknown names are stored too, with their negative code, so the lookup and the warning
        // happen once per name. The key queries test for that code before using it as an index.
        it = keyCodes_.emplace(std::string(keyName), code).first;
    }
    return it->second;
}

bool VirtualInput::GetKey(std::string_view keyName) const {
    const int k = KeyCode(keyName);
    return k >= 0 && keys_[static_cast<size_t>(k)];
}

bool VirtualInput::GetKeyDown(std::string_view keyName) const {
    const int k = KeyCode(keyName);
    return k >= 0 && keys_[static_cast<size_t>(k)] && !prevKeys_[static_cast<size_t>(k)];
}

bool VirtualInput::GetKeyUp(std::string_view keyName) const {
    const int k = KeyCode(keyName);
    return k >= 0 && !keys_[static_cast<size_t>(k)] && prevKeys_[static_cast<size_t>(k)];
}

void VirtualInput::PressButton(std::string_view name) {
    ButtonState& b = Button(name);
    b.uiHeld = true;
    // Holds the press until the next BeginFrame even if ReleaseButton comes first: the button is
    // then down for one frame and up in the next.
    b.uiTapped = true;
}

void VirtualInput::ReleaseButton(std::string_view name) {
    ButtonState& b = Button(name);
    // A press earlier in this batch (uiTapped) still counts for one frame: a quick click is a click.
    b.uiHeld = false;
    b.latched = false;
    // A device still pushing the button must not keep it down after this call. The next BeginFrame
    // reports it as up, and it stays up until the device lets go.
    if (b.held) b.suppressed = true;
}

void VirtualInput::ReleaseLatch(std::string_view name) {
    // Looks the name up without creating an entry. Only the latch ends; a key still held keeps the
    // button down.
    if (auto it = buttons_.find(name); it != buttons_.end()) it->second.latched = false;
}

bool VirtualInput::IsLatched(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.latched;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    AxisState& a = Axis(name);
    // Stays in force over later frames until ClearAxis, unlike a device value, which is read anew
    // each frame.
    a.uiSet = true;
    a.uiValue = std::isfinite(value) ? value : 0.0f;
}

void VirtualInput::ClearAxis(std::string_view name) {
    AxisState& a = Axis(name);
    a.uiSet = false;
    a.uiValue = 0;
}

void VirtualInput::SetScript(std::shared_ptr<ScriptedInput> script) {
    script_ = std::move(script);
    // Restarts the frame count only; the script keeps its own position, so steps it has already
    // applied don't run again.
    scriptFrame_ = 0;
}

// The counter is one past the last frame applied, so a script whose last step is at 60 is finished
// once frame 60 has run. An empty script, with last frame -1, is finished at once.
bool VirtualInput::scriptFinished() const { return !script_ || scriptFrame_ > script_->lastFrame(); }

}  // namespace platform
