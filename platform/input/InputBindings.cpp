#include "platform/input/InputBindings.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/data/JsonFields.h"

namespace platform {

namespace {

using nlohmann::json;

constexpr double kNoLimit = HUGE_VAL;

class Reader {
public:
    Reader(const std::string& file, DataErrors& errors) : file_(file), errors_(errors) {}

    void Error(const std::string& pointer, std::string message) {
        errors_.push_back(DataError{file_, pointer, std::move(message)});
    }

    // Rejects keys the format does not know, so a typo is reported rather than ignored.
    void Keys(const json& obj, const std::string& ptr, std::initializer_list<const char*> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) Error(ptr + "/" + it.key(), "unknown key '" + it.key() + "'");
        }
    }

    bool Number(const json& obj, const char* key, const std::string& ptr, float& out, double min, double max,
                bool minOpen = false) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string p = ptr + "/" + key;
        if (!it->is_number()) {
            Error(p, std::string("expected a number, found ") + it->type_name());
            return false;
        }
        const double v = it->get<double>();
        // Checked as the float it is stored in too: 1e39 passes as a double but is an infinite float.
        if (!std::isfinite(v) || !std::isfinite(static_cast<float>(v)) || v < min || v > max ||
            (minOpen && v == min)) {
            std::ostringstream m;
            m << "expected a number " << (minOpen ? "> " : ">= ") << min;
            if (max != kNoLimit) m << " and <= " << max;
            m << ", found " << v;
            Error(p, m.str());
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }

    void Bool(const json& obj, const char* key, const std::string& ptr, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_boolean())
            Error(ptr + "/" + key, std::string("expected true or false, found ") + it->type_name());
        else
            out = it->get<bool>();
    }

    const json* Array(const json& obj, const char* key, const std::string& ptr) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) {
            Error(ptr + "/" + key, std::string("expected a list, found ") + it->type_name());
            return nullptr;
        }
        return &*it;
    }

    bool String(const json& v, const std::string& ptr, std::string& out) {
        if (!v.is_string()) {
            Error(ptr, std::string("expected a name, found ") + v.type_name());
            return false;
        }
        out = v.get<std::string>();
        return true;
    }

    int Key(const json& v, const std::string& ptr) {
        std::string name;
        if (!String(v, ptr, name)) return -1;
        const int code = InputBindings::KeyFromName(name);
        if (code < 0)
            Error(ptr, "unknown key '" + name + "' (SDL key names, e.g. \"W\", \"Space\", \"Left Shift\")");
        return code;
    }

    int PadButton(const json& v, const std::string& ptr) {
        std::string name;
        if (!String(v, ptr, name)) return -1;
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        if (b == SDL_CONTROLLER_BUTTON_INVALID)
            Error(ptr, "unknown gamepad button '" + name +
                           "' (a, b, x, y, back, start, leftstick, rightstick, "
                           "leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright)");
        return b;
    }

    int PadAxis(const json& v, const std::string& ptr) {
        std::string name;
        if (!String(v, ptr, name)) return -1;
        const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
        if (a == SDL_CONTROLLER_AXIS_INVALID)
            Error(ptr, "unknown gamepad axis '" + name +
                           "' (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
        return a;
    }

    int MouseButton(const json& v, const std::string& ptr) {
        std::string name;
        if (!String(v, ptr, name)) return -1;
        static const std::pair<const char*, int> names[] = {{"left", SDL_BUTTON_LEFT},
                                                            {"middle", SDL_BUTTON_MIDDLE},
                                                            {"right", SDL_BUTTON_RIGHT},
                                                            {"x1", SDL_BUTTON_X1},
                                                            {"x2", SDL_BUTTON_X2}};
        for (auto& [n, code] : names)
            if (name == n) return code;
        Error(ptr, "unknown mouse button '" + name + "' (left, middle, right, x1, x2)");
        return -1;
    }

    bool Object(const json& v, const std::string& ptr) {
        if (v.is_object()) return true;
        Error(ptr, std::string("expected an object, found ") + v.type_name());
        return false;
    }

private:
    const std::string& file_;
    DataErrors& errors_;
};

void ReadAxis(Reader& r, const json& a, const std::string& ptr, AxisBinding& out) {
    r.Keys(a, ptr,
           {"name", "gravity", "sensitivity", "dead", "snap", "keys", "gamepadButtons", "mouse", "gamepad"});
    r.Number(a, "gravity", ptr, out.gravity, 0, kNoLimit);
    r.Number(a, "sensitivity", ptr, out.sensitivity, 0, kNoLimit, true);
    r.Number(a, "dead", ptr, out.dead, 0, 1);
    r.Bool(a, "snap", ptr, out.snap);
    if (const json* keys = r.Array(a, "keys", ptr)) {
        for (size_t i = 0; i < keys->size(); ++i) {
            const std::string p = ptr + "/keys/" + std::to_string(i);
            const json& k = (*keys)[i];
            if (!r.Object(k, p)) continue;
            r.Keys(k, p, {"positive", "negative", "value"});
            KeyPair pair;
            r.Number(k, "value", p, pair.value, 0.01f, 1.0f);
            if (k.contains("positive")) pair.positive = r.Key(k["positive"], p + "/positive");
            if (k.contains("negative")) pair.negative = r.Key(k["negative"], p + "/negative");
            if (!k.contains("positive") && !k.contains("negative"))
                r.Error(p, "expected \"positive\" or \"negative\"");
            out.keys.push_back(pair);
        }
    }
    if (const json* pads = r.Array(a, "gamepadButtons", ptr)) {
        for (size_t i = 0; i < pads->size(); ++i) {
            const std::string p = ptr + "/gamepadButtons/" + std::to_string(i);
            const json& k = (*pads)[i];
            if (!r.Object(k, p)) continue;
            r.Keys(k, p, {"positive", "negative"});
            PadButtonPair pair;
            if (k.contains("positive")) pair.positive = r.PadButton(k["positive"], p + "/positive");
            if (k.contains("negative")) pair.negative = r.PadButton(k["negative"], p + "/negative");
            if (!k.contains("positive") && !k.contains("negative"))
                r.Error(p, "expected \"positive\" or \"negative\"");
            out.padButtons.push_back(pair);
        }
    }
    if (const json* mouse = r.Array(a, "mouse", ptr)) {
        for (size_t i = 0; i < mouse->size(); ++i) {
            const std::string p = ptr + "/mouse/" + std::to_string(i);
            const json& m = (*mouse)[i];
            if (!r.Object(m, p)) continue;
            r.Keys(m, p, {"axis", "sensitivity", "invert"});
            MouseAxisBinding b;
            std::string axis;
            if (!m.contains("axis")) {
                r.Error(p, "expected \"axis\": \"x\", \"y\" or \"wheel\"");
            } else if (r.String(m["axis"], p + "/axis", axis)) {
                if (axis == "x")
                    b.axis = MouseAxis::X;
                else if (axis == "y")
                    b.axis = MouseAxis::Y;
                else if (axis == "wheel")
                    b.axis = MouseAxis::Wheel;
                else
                    r.Error(p + "/axis", "unknown mouse axis '" + axis + "' (x, y, wheel)");
            }
            r.Number(m, "sensitivity", p, b.sensitivity, 0, kNoLimit, true);
            r.Bool(m, "invert", p, b.invert);
            out.mouse.push_back(b);
        }
    }
    if (const json* pad = r.Array(a, "gamepad", ptr)) {
        for (size_t i = 0; i < pad->size(); ++i) {
            const std::string p = ptr + "/gamepad/" + std::to_string(i);
            const json& m = (*pad)[i];
            if (!r.Object(m, p)) continue;
            r.Keys(m, p, {"axis", "deadZone", "sensitivity", "invert", "perSecond"});
            PadAxisBinding b;
            if (!m.contains("axis"))
                r.Error(p, "expected \"axis\"");
            else
                b.axis = r.PadAxis(m["axis"], p + "/axis");
            r.Number(m, "deadZone", p, b.deadZone, 0, 0.95);
            r.Number(m, "sensitivity", p, b.sensitivity, 0, kNoLimit, true);
            r.Bool(m, "invert", p, b.invert);
            r.Bool(m, "perSecond", p, b.perSecond);
            out.padAxes.push_back(b);
        }
    }
}

void ReadButton(Reader& r, const json& b, const std::string& ptr, ButtonBinding& out) {
    r.Keys(b, ptr, {"name", "keys", "mouse", "gamepad", "gamepadAxes"});
    if (const json* keys = r.Array(b, "keys", ptr))
        for (size_t i = 0; i < keys->size(); ++i)
            out.keys.push_back(r.Key((*keys)[i], ptr + "/keys/" + std::to_string(i)));
    if (const json* mouse = r.Array(b, "mouse", ptr))
        for (size_t i = 0; i < mouse->size(); ++i)
            out.mouse.push_back(r.MouseButton((*mouse)[i], ptr + "/mouse/" + std::to_string(i)));
    if (const json* pad = r.Array(b, "gamepad", ptr))
        for (size_t i = 0; i < pad->size(); ++i)
            out.padButtons.push_back(r.PadButton((*pad)[i], ptr + "/gamepad/" + std::to_string(i)));
    if (const json* axes = r.Array(b, "gamepadAxes", ptr)) {
        for (size_t i = 0; i < axes->size(); ++i) {
            const std::string p = ptr + "/gamepadAxes/" + std::to_string(i);
            const json& m = (*axes)[i];
            if (!r.Object(m, p)) continue;
            r.Keys(m, p, {"axis", "threshold"});
            PadAxisButton a;
            if (!m.contains("axis"))
                r.Error(p, "expected \"axis\"");
            else
                a.axis = r.PadAxis(m["axis"], p + "/axis");
            r.Number(m, "threshold", p, a.threshold, 0, 1, true);
            out.padAxes.push_back(a);
        }
    }
}

template <class T>
void ReadList(Reader& r, const json& root, const char* key, std::vector<T>& out,
              void (*readOne)(Reader&, const json&, const std::string&, T&)) {
    auto it = root.find(key);
    if (it == root.end()) return;
    const std::string base = std::string("/") + key;
    if (!it->is_array()) {
        r.Error(base, std::string("expected a list, found ") + it->type_name());
        return;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string p = base + "/" + std::to_string(i);
        const json& entry = (*it)[i];
        if (!r.Object(entry, p)) continue;
        T item;
        if (!entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty()) {
            r.Error(p + "/name", "expected a non-empty name");
        } else {
            item.name = entry["name"].get<std::string>();
            if (!seen.insert(item.name).second) r.Error(p + "/name", "'" + item.name + "' is defined twice");
        }
        readOne(r, entry, p, item);
        out.push_back(std::move(item));
    }
}

}  // namespace

int InputBindings::KeyFromName(std::string_view name) {
    const std::string n(name);
    const SDL_Scancode code = SDL_GetScancodeFromName(n.c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(code);
}

bool InputBindings::FromJson(const nlohmann::json& root, const std::string& file, InputBindings& out,
                             DataErrors& errors) {
    const size_t before = errors.size();
    Reader r(file, errors);
    out = InputBindings{};
    if (!root.is_object()) {
        r.Error("",
                std::string("expected an object with \"axes\" and \"buttons\", found ") + root.type_name());
        return false;
    }
    r.Keys(root, "", {"axes", "buttons"});
    ReadList<AxisBinding>(r, root, "axes", out.axes, &ReadAxis);
    ReadList<ButtonBinding>(r, root, "buttons", out.buttons, &ReadButton);
    return errors.size() == before;
}

bool InputBindings::Parse(std::string_view text, const std::string& file, InputBindings& out,
                          DataErrors& errors) {
    json root;
    if (!ParseJson(text, file, root, errors)) return false;
    return FromJson(root, file, out, errors);
}

bool InputBindings::Load(const std::string& path, InputBindings& out, DataErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(DataError{path, "", "cannot open the input bindings file"});
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, errors);
}

const AxisBinding* InputBindings::FindAxis(std::string_view name) const {
    for (const AxisBinding& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

const ButtonBinding* InputBindings::FindButton(std::string_view name) const {
    for (const ButtonBinding& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace platform
