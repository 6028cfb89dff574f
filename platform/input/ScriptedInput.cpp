#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/input/InputBindings.h"

namespace platform {

ScriptedInput& ScriptedInput::Add(Step step) {
    step.order = steps_.size();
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
    return Release(frame + std::max(1, frames), std::move(button));
}

ScriptedInput& ScriptedInput::Axis(int frame, std::string axis, float value) {
    return Add({frame, Kind::Axis, std::move(axis), -1, std::isfinite(value) ? value : 0.0f});
}

ScriptedInput& ScriptedInput::Key(int frame, std::string_view keyName, bool down) {
    return Add({frame, down ? Kind::KeyDown : Kind::KeyUp, std::string(keyName),
                InputBindings::KeyFromName(keyName)});
}

int ScriptedInput::lastFrame() const {
    int last = -1;
    for (const Step& s : steps_) last = std::max(last, s.frame);
    return last;
}

void ScriptedInput::Apply(int frame) {
    if (!sorted_) {
        std::stable_sort(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(),
                         [](const Step& a, const Step& b) { return a.frame < b.frame; });
        sorted_ = true;
    }
    while (next_ < steps_.size() && steps_[next_].frame <= frame) {
        const Step& s = steps_[next_++];
        switch (s.kind) {
            case Kind::Press:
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
        }
    }
}

bool ScriptedInput::axis(std::string_view name, float& value) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return false;
    value = it->second;
    return true;
}

bool ScriptedInput::FromJson(const nlohmann::json& steps, const std::string& file, ScriptedInput& out,
                             DataErrors& errors) {
    const size_t before = errors.size();
    auto error = [&](const std::string& pointer, std::string message) {
        errors.push_back(DataError{file, pointer, std::move(message)});
    };
    if (!steps.is_array()) {
        error("", std::string("expected a list of input steps, found ") + steps.type_name());
        return false;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string p = "/";  // built in two steps: g++ 12 warns falsely on "/" + to_string at -O3
        p += std::to_string(i);
        const nlohmann::json& s = steps[i];
        const size_t stepErrors = errors.size();
        if (!s.is_object()) {
            error(p, std::string("expected an object, found ") + s.type_name());
            continue;
        }
        if (!s.contains("frame") || !s["frame"].is_number_integer() || s["frame"].get<int64_t>() < 0 ||
            s["frame"].get<int64_t>() > 100000000) {
            error(p + "/frame", "expected a frame number >= 0");
            continue;
        }
        const int frame = s["frame"].get<int>();
        auto name = [&](const char* key, std::string& v) {
            if (!s.contains(key)) return false;
            if (!s[key].is_string() || s[key].get<std::string>().empty()) {
                error(p + "/" + key, "expected a non-empty name");
                return false;
            }
            v = s[key].get<std::string>();
            return true;
        };
        std::string n;
        if (name("press", n)) {
            out.Press(frame, n);
        } else if (name("release", n)) {
            out.Release(frame, n);
        } else if (name("tap", n)) {
            out.Tap(frame, n);
        } else if (name("hold", n)) {
            if (!s.contains("frames") || !s["frames"].is_number_integer() || s["frames"].get<int64_t>() < 1 ||
                s["frames"].get<int64_t>() > 100000000)
                error(p + "/frames", "expected a number of frames >= 1");
            else
                out.Hold(frame, n, s["frames"].get<int>());
        } else if (name("axis", n)) {
            if (!s.contains("value") || !s["value"].is_number() || !std::isfinite(s["value"].get<double>()))
                error(p + "/value", "expected a number");
            else
                out.Axis(frame, n, s["value"].get<float>());
        } else if (name("key", n)) {
            if (InputBindings::KeyFromName(n) < 0)
                error(p + "/key", "unknown key '" + n + "'");
            else if (!s.contains("down") || !s["down"].is_boolean())
                error(p + "/down", "expected true or false");
            else
                out.Key(frame, n, s["down"].get<bool>());
        } else if (errors.size() == stepErrors) {
            error(p, "expected one of \"press\", \"release\", \"tap\", \"hold\", \"axis\", \"key\"");
        }
    }
    return errors.size() == before;
}

}  // namespace platform
