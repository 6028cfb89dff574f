/*
 * Stores input steps by frame and replays them into sets of held buttons, keys and mouse buttons
 * and a map of axis values. The builder calls end in Add; Apply moves next_ forward through the
 * steps and changes that state, which the query methods read. FromJson fills the same timeline
 * from parsed JSON, reading each entry into a StepRecord and passing it to the same builder calls.
 * A step is applied once, so a timeline plays through a single time.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"
#include "platform/input/InputBindings.h"

namespace platform {

ScriptedInput& ScriptedInput::Add(Step step) {
    step.order = steps_.size();
    // Steps may be added in any order; a step earlier than the one before it only marks the list,
    // and Apply sorts it when next called. Hold(10, "Fire1", 6) followed by Tap(12, "Jump") does
    // this, since the release at 16 is already stored when 12 arrives.
    if (!steps_.empty() && step.frame < steps_.back().frame) sorted_ = false;
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedInput& ScriptedInput::Press(int frame, std::string button) {
    return Add({frame, Kind::Press, std::move(button)});
}

ScriptedInput& ScriptedInput::Release(int frame, std::string button) {
    return Add({frame, Kind::Release, std::move(button)});
}

ScriptedInput& ScriptedInput::Hold(int frame, std::string button, int frames) {
    Press(frame, button);
    // The release falls on the first frame the button is no longer down: frame 10 with 6 frames is
    // held from 10 to 15 and let go at 16. A count below 1 is raised to 1, so the release never
    // lands on the press's own frame.
    return Release(frame + std::max(1, frames), std::move(button));
}

ScriptedInput& ScriptedInput::Axis(int frame, std::string axis, float value) {
    // The -1 fills the unused key slot. NaN and infinity become 0 so they can't reach the axis
    // map.
    return Add({frame, Kind::Axis, std::move(axis), -1, std::isfinite(value) ? value : 0.0f});
}

ScriptedInput& ScriptedInput::Key(int frame, std::string_view keyName, bool down) {
    // The name is turned into a scancode here, once; Apply ignores a key-down whose code is
    // negative.
    return Add({frame, down ? Kind::KeyDown : Kind::KeyUp, std::string(keyName),
                InputBindings::KeyFromName(keyName)});
}

ScriptedInput& ScriptedInput::Mouse(int frame, int button, bool down) {
    // The button number travels in the key field. Apply puts it in mouse_, apart from keys_, so
    // button 1 and scancode 1 don't mix.
    return Add({frame, down ? Kind::MouseDown : Kind::MouseUp, {}, button});
}

int ScriptedInput::lastFrame() const {
    int last = -1;
    // Looks at each step because the list may not be sorted yet.
    for (const Step& s : steps_) last = std::max(last, s.frame);
    return last;
}

void ScriptedInput::Apply(int frame) {
    if (!sorted_) {
        // Only the steps not yet applied are sorted, so next_ stays valid. The sort is stable,
        // which keeps steps of the same frame in the order they were added.
        std::stable_sort(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(),
                         [](const Step& a, const Step& b) { return a.frame < b.frame; });
        sorted_ = true;
    }
    // Testing for "at or before" lets a step added late, for a frame that has passed, take effect
    // on the next call instead of blocking the ones behind it.
    while (next_ < steps_.size() && steps_[next_].frame <= frame) {
        const Step& s = steps_[next_++];
        switch (s.kind) {
            case Kind::Press:
                // Held buttons are a set, not a count: two presses of one name are undone by a
                // single release.
                held_.insert(s.name);
                break;
            case Kind::Release:
                if (auto it = held_.find(s.name); it != held_.end()) held_.erase(it);
                break;
            case Kind::Axis:
                axes_[s.name] = s.value;
                break;
            case Kind::KeyDown:
                if (s.key >= 0) keys_.insert(s.key);
                break;
            case Kind::KeyUp:
                keys_.erase(s.key);
                break;
            case Kind::MouseDown:
                mouse_.insert(s.key);
                break;
            case Kind::MouseUp:
                mouse_.erase(s.key);
                break;
        }
    }
}

// Leaves value untouched when it returns false; an axis the script has set keeps feeding its last
// value, 0 included.
bool ScriptedInput::axis(std::string_view name, float& value) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return false;
    value = it->second;
    return true;
}

namespace {
// One step as written: the frame, then which of the actions it takes and that action's fields.
struct StepRecord {
    // The values index the key lists in Describe, so all three must keep the same order.
    enum Action { Press, Release, Tap, Hold, Axis, Key };
    int frame = 0;
    int action = -1;
    std::string name;
    int frames = 1;
    float value = 0;
    bool down = false;

    void Describe(Fields& f) {
        f.Field("frame", frame,
                {.min = 0, .max = 100000000, .required = true, .doc = "frames from the start"});
        action = f.OneOf({"press", "release", "tap", "hold", "axis", "key"}, action);
        static const char* const keys[] = {"press", "release", "tap", "hold", "axis", "key"};
        // With no action chosen there is no key to read the name from.
        if (action < 0) return;
        f.Field(keys[action], name,
                {.min = 1, .doc = action == Key ? "a key name" : "a button or axis name"});
        if (action == Hold) f.Field("frames", frames, {.min = 1, .max = 100000000, .required = true});
        if (action == Axis) f.Field("value", value, {.required = true});
        if (action == Key) f.Field("down", down, {.required = true});
    }
};
}  // namespace

bool ScriptedInput::FromJson(const nlohmann::json& steps, const std::string& file, ScriptedInput& out,
                             DataErrors& errors) {
    // The list may already hold errors from earlier work, so success is judged by whether it grew
    // here.
    const size_t before = errors.size();
    if (!steps.is_array()) {
        errors.push_back({file, "", "expected a list of input steps, got " + JsonPreview(steps)});
        return false;
    }
    // Good steps are still added to out when others fail, so a false result can leave out partly
    // filled.
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string p = "/";  // built in two steps: g++ 12 warns falsely on "/" + to_string at -O3
        p += std::to_string(i);
        const size_t stepErrors = errors.size();
        StepRecord s;
        JsonReader::Read(steps[i], file, p, s, errors);
        if (s.action == StepRecord::Key && !s.name.empty() && InputBindings::KeyFromName(s.name) < 0)
            errors.push_back({file, p + "/key", "unknown key '" + s.name + "'"});
        if (errors.size() != stepErrors) continue;  // a step with a fault is left out whole
        switch (s.action) {
            case StepRecord::Press:
                out.Press(s.frame, s.name);
                break;
            case StepRecord::Release:
                out.Release(s.frame, s.name);
                break;
            case StepRecord::Tap:
                out.Tap(s.frame, s.name);
                break;
            case StepRecord::Hold:
                // {"frame": 5, "hold": "Jump", "frames": 3} arrives here as a press at 5 and a
                // release at 8.
                out.Hold(s.frame, s.name, s.frames);
                break;
            case StepRecord::Axis:
                out.Axis(s.frame, s.name, s.value);
                break;
            case StepRecord::Key:
                out.Key(s.frame, s.name, s.down);
                break;
        }
    }
    return errors.size() == before;
}

}  // namespace platform
