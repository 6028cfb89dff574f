#pragma once
// A timeline of input for tests and bots: on given frames, press, release, hold or tap named
// buttons, set named axes (held until changed) and press keys read directly (the taunt key).
// Frame 0 is the first frame after the script is handed to VirtualInput::SetScript. It feeds the
// same names as a player's devices, so a scripted run goes through exactly the game's input path.
//
//   ScriptedInput s;
//   s.Axis(0, "Vertical", 1).Hold(10, "Fire1", 6).Tap(30, "Jump").Axis(60, "Vertical", 0);
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/DataError.h"

namespace platform {

class ScriptedInput {
public:
    ScriptedInput& Press(int frame, std::string button);
    ScriptedInput& Release(int frame, std::string button);
    ScriptedInput& Hold(int frame, std::string button, int frames);  // held for `frames` (>= 1) frames
    ScriptedInput& Tap(int frame, std::string button) { return Hold(frame, std::move(button), 1); }
    ScriptedInput& Axis(int frame, std::string axis, float value);
    ScriptedInput& Key(int frame, std::string_view keyName, bool down);
    // A mouse button (SDL's numbers: 1 left, 2 middle, 3 right) as the player's mouse presses it:
    // through the bindings, like scripted keys. Click is down for one frame.
    ScriptedInput& Mouse(int frame, int button, bool down);
    ScriptedInput& Click(int frame, int button) {
        return Mouse(frame, button, true).Mouse(frame + 1, button, false);
    }

    // A list of steps: {"frame": 0, "press"|"release"|"tap": "Fire1"}, {"frame": 5, "hold": "Jump",
    // "frames": 3}, {"frame": 0, "axis": "Vertical", "value": 1}, {"frame": 9, "key": "T", "down": true}.
    static bool FromJson(const nlohmann::json& steps, const std::string& file, ScriptedInput& out,
                         DataErrors& errors);

    int lastFrame() const;  // the last frame with a step, -1 when empty

    // Driven by VirtualInput once a frame.
    void Apply(int frame);
    bool button(std::string_view name) const { return held_.find(name) != held_.end(); }
    bool axis(std::string_view name, float& value) const;
    bool key(int scancode) const { return keys_.count(scancode) != 0; }
    bool mouseButton(int button) const { return mouse_.count(button) != 0; }
    const std::set<std::string, std::less<>>& heldButtons() const { return held_; }
    const std::map<std::string, float, std::less<>>& axes() const { return axes_; }

private:
    enum class Kind { Press, Release, Axis, KeyDown, KeyUp, MouseDown, MouseUp };
    struct Step {
        int frame;
        Kind kind;
        std::string name;
        int key = -1;
        float value = 0;
        size_t order = 0;  // steps of one frame apply in the order they were written
    };
    ScriptedInput& Add(Step step);

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool sorted_ = true;
    std::set<std::string, std::less<>> held_;
    std::map<std::string, float, std::less<>> axes_;
    std::set<int> keys_;
    std::set<int> mouse_;
};

}  // namespace platform
