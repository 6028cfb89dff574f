#include "platform/anim/ControllerAsset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/anim/ClipLibrary.h"
#include "platform/data/JsonFields.h"

namespace platform {
namespace {

using nlohmann::json;

std::string EscapePointerToken(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Describe(const json& value) { return JsonPreview(value); }

// Walks the document keeping the JSON pointer of where it is, so every refusal names its place.
class Reader {
public:
    Reader(const std::string& source, const ClipLibrary& clipLibrary, std::string& errorOut)
        : sourceName(source), clips(clipLibrary), error(errorOut) {}

    bool Fail(const std::string& pointer, const std::string& expected, const json* got) {
        std::ostringstream s;
        s << sourceName << ": " << (pointer.empty() ? "/" : pointer) << ": expected " << expected;
        if (got != nullptr) {
            s << ", got " << Describe(*got);
        }
        error = s.str();
        return false;
    }

    static std::string At(const std::string& base, std::string_view key) {
        return base + "/" + EscapePointerToken(key);
    }
    static std::string At(const std::string& base, std::size_t index) {
        return base + "/" + std::to_string(index);
    }

    bool Object(const json& j, const std::string& ptr) { return j.is_object() || Fail(ptr, "an object", &j); }

    bool String(const json& obj, const std::string& ptr, const char* key, std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            return !required || Fail(At(ptr, key), "a string (required)", nullptr);
        }
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            return Fail(At(ptr, key), "a non-empty string", &*it);
        }
        out = it->get<std::string>();
        return true;
    }

    bool Number(const json& obj, const std::string& ptr, const char* key, float& out, float lo, float hi) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            return true;
        }
        if (!it->is_number()) {
            return Fail(At(ptr, key), "a number", &*it);
        }
        const double v = it->get<double>();
        if (!(v >= lo && v <= hi)) {
            std::ostringstream s;
            s << "a number in [" << lo << ", " << hi << "]";
            return Fail(At(ptr, key), s.str(), &*it);
        }
        out = static_cast<float>(v);
        return true;
    }

    bool Bool(const json& obj, const std::string& ptr, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            return true;
        }
        if (!it->is_boolean()) {
            return Fail(At(ptr, key), "true or false", &*it);
        }
        out = it->get<bool>();
        return true;
    }

    bool Parameters(const json& root, ControllerAsset& asset) {
        auto it = root.find("parameters");
        if (it == root.end()) {
            return true;
        }
        const std::string ptr = "/parameters";
        if (!it->is_array()) {
            return Fail(ptr, "an array of parameters", &*it);
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            const std::string at = At(ptr, i);
            if (!Object(p, at)) {
                return false;
            }
            ParameterDef def;
            std::string type;
            if (!String(p, at, "name", def.name, true) || !String(p, at, "type", type, true)) {
                return false;
            }
            if (asset.FindParameter(def.name) >= 0) {
                return Fail(At(at, "name"), "a parameter name not used before", &p["name"]);
            }
            if (type == "float") {
                def.type = ParamType::Float;
                if (!Number(p, at, "default", def.defaultFloat, -1e9f, 1e9f)) {
                    return false;
                }
            } else if (type == "int") {
                def.type = ParamType::Int;
                auto d = p.find("default");
                if (d != p.end()) {
                    if (!d->is_number_integer() || d->get<double>() < -2147483648.0 ||
                        d->get<double>() > 2147483647.0) {
                        return Fail(At(at, "default"), "an integer", &*d);
                    }
                    def.defaultInt = d->get<int>();
                }
            } else if (type == "bool") {
                def.type = ParamType::Bool;
                if (!Bool(p, at, "default", def.defaultBool)) {
                    return false;
                }
            } else if (type == "trigger") {
                def.type = ParamType::Trigger;
            } else {
                return Fail(At(at, "type"), "one of \"float\", \"int\", \"bool\", \"trigger\"", &p["type"]);
            }
            asset.parameters.push_back(std::move(def));
        }
        return true;
    }

    bool FloatParameter(const json& obj, const std::string& ptr, const char* key,
                        const ControllerAsset& asset, int& out) {
        std::string name;
        if (!String(obj, ptr, key, name, true)) {
            return false;
        }
        const int index = asset.FindParameter(name);
        if (index < 0 || asset.parameters[static_cast<std::size_t>(index)].type != ParamType::Float) {
            return Fail(At(ptr, key), "the name of a float parameter", &obj[key]);
        }
        out = index;
        return true;
    }

    bool Clip(const json& obj, const std::string& ptr, std::shared_ptr<const AnimClip>& out) {
        std::string name;
        if (!String(obj, ptr, "clip", name, true)) {
            return false;
        }
        out = clips.Find(name);
        if (!out) {
            return Fail(At(ptr, "clip"), "the name of a known clip", &obj["clip"]);
        }
        return true;
    }

    bool Motion(const json& state, const std::string& ptr, const ControllerAsset& asset, MotionDef& motion) {
        const bool hasClip = state.contains("clip");
        const bool hasBlend = state.contains("blend");
        if (hasClip && hasBlend) {
            return Fail(ptr, "one of \"clip\" or \"blend\", not both", nullptr);
        }
        if (!hasClip && !hasBlend) {
            motion.kind = MotionKind::None;
            return true;
        }
        if (hasClip) {
            motion.kind = MotionKind::Clip;
            return Clip(state, ptr, motion.clip);
        }
        const json& blend = state["blend"];
        const std::string at = At(ptr, "blend");
        if (!Object(blend, at)) {
            return false;
        }
        std::string type;
        if (!String(blend, at, "type", type, true)) {
            return false;
        }
        if (type == "1d") {
            motion.kind = MotionKind::Blend1D;
        } else if (type == "2d-simple") {
            motion.kind = MotionKind::SimpleDirectional2D;
        } else if (type == "2d-freeform") {
            motion.kind = MotionKind::FreeformDirectional2D;
        } else {
            return Fail(At(at, "type"), "one of \"1d\", \"2d-simple\", \"2d-freeform\"", &blend["type"]);
        }
        const bool twoD = motion.kind != MotionKind::Blend1D;
        if (!FloatParameter(blend, at, "x", asset, motion.parameterX)) {
            return false;
        }
        if (twoD && !FloatParameter(blend, at, "y", asset, motion.parameterY)) {
            return false;
        }
        auto children = blend.find("children");
        if (children == blend.end() || !children->is_array() || children->empty()) {
            return Fail(At(at, "children"), "a non-empty array of blend children",
                        children == blend.end() ? nullptr : &*children);
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            const json& c = (*children)[i];
            const std::string cat = At(At(at, "children"), i);
            if (!Object(c, cat)) {
                return false;
            }
            BlendChild child;
            if (!Clip(c, cat, child.clip)) {
                return false;
            }
            if (twoD) {
                auto pos = c.find("position");
                if (pos == c.end() || !pos->is_array() || pos->size() != 2 || !(*pos)[0].is_number() ||
                    !(*pos)[1].is_number() || !std::isfinite((*pos)[0].get<float>()) ||
                    !std::isfinite((*pos)[1].get<float>())) {
                    return Fail(At(cat, "position"), "an array of two numbers [x, y]",
                                pos == c.end() ? nullptr : &*pos);
                }
                child.position = {(*pos)[0].get<float>(), (*pos)[1].get<float>()};
                for (const BlendChild& other : motion.children) {
                    if (glm::length(other.position - child.position) < 1e-4f) {
                        return Fail(At(cat, "position"), "a position not taken by another child", &*pos);
                    }
                }
            } else {
                if (!c.contains("threshold")) {
                    return Fail(At(cat, "threshold"), "a number (required)", nullptr);
                }
                if (!Number(c, cat, "threshold", child.threshold, -1e6f, 1e6f)) {
                    return false;
                }
                if (!motion.children.empty() && child.threshold <= motion.children.back().threshold) {
                    return Fail(At(cat, "threshold"), "a threshold above the previous child's",
                                &c["threshold"]);
                }
            }
            motion.thresholds.push_back(child.threshold);
            motion.positions.push_back(child.position);
            motion.children.push_back(std::move(child));
        }
        return true;
    }

    bool Condition(const json& c, const std::string& ptr, const ControllerAsset& asset, ConditionDef& def) {
        if (!Object(c, ptr)) {
            return false;
        }
        std::string param;
        std::string mode;
        if (!String(c, ptr, "param", param, true) || !String(c, ptr, "mode", mode, true)) {
            return false;
        }
        def.parameter = asset.FindParameter(param);
        if (def.parameter < 0) {
            return Fail(At(ptr, "param"), "the name of a declared parameter", &c["param"]);
        }
        const ParamType type = asset.parameters[static_cast<std::size_t>(def.parameter)].type;
        static const std::pair<const char*, ConditionMode> modes[] = {
            {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
            {"equals", ConditionMode::Equals},   {"not-equal", ConditionMode::NotEqual},
            {"if", ConditionMode::If},           {"if-not", ConditionMode::IfNot}};
        bool found = false;
        for (const auto& [text, value] : modes) {
            if (mode == text) {
                def.mode = value;
                found = true;
            }
        }
        if (!found) {
            return Fail(At(ptr, "mode"),
                        "one of \"greater\", \"less\", \"equals\", \"not-equal\", \"if\", \"if-not\"",
                        &c["mode"]);
        }
        const bool flag = def.mode == ConditionMode::If || def.mode == ConditionMode::IfNot;
        const bool boolish = type == ParamType::Bool || type == ParamType::Trigger;
        if (flag != boolish) {
            return Fail(At(ptr, "mode"),
                        boolish ? "\"if\" or \"if-not\" for a bool or trigger parameter"
                                : "a comparison (\"greater\", \"less\", \"equals\", \"not-equal\") for a "
                                  "number parameter",
                        &c["mode"]);
        }
        if (type == ParamType::Float &&
            (def.mode == ConditionMode::Equals || def.mode == ConditionMode::NotEqual)) {
            return Fail(At(ptr, "mode"), "\"greater\" or \"less\" for a float parameter", &c["mode"]);
        }
        if (type == ParamType::Trigger && def.mode == ConditionMode::IfNot) {
            return Fail(At(ptr, "mode"), "\"if\" for a trigger parameter", &c["mode"]);
        }
        if (!flag) {
            if (!c.contains("value")) {
                return Fail(At(ptr, "value"), "a number (required)", nullptr);
            }
            if (!Number(c, ptr, "value", def.threshold, -1e9f, 1e9f)) {
                return false;
            }
        }
        return true;
    }

    bool Transition(const json& t, const std::string& ptr, const ControllerAsset& asset, const json& states,
                    TransitionDef& def, bool anyState) {
        if (!Object(t, ptr)) {
            return false;
        }
        std::string to;
        if (!String(t, ptr, "to", to, true)) {
            return false;
        }
        def.target = -1;
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i].is_object() && states[i].value("name", std::string()) == to) {
                def.target = static_cast<int>(i);
            }
        }
        if (def.target < 0) {
            return Fail(At(ptr, "to"), "the name of a state of this layer", &t["to"]);
        }
        auto exit = t.find("exitTime");
        if (exit != t.end() && !exit->is_null()) {
            def.hasExitTime = true;
            if (!Number(t, ptr, "exitTime", def.exitTime, 0.0f, 1000.0f)) {
                return false;
            }
        }
        if (!Number(t, ptr, "duration", def.duration, 0.0f, 60.0f) ||
            !Bool(t, ptr, "fixedDuration", def.fixedDuration) ||
            !Number(t, ptr, "offset", def.offset, 0.0f, 1.0f)) {
            return false;
        }
        if (anyState && !Bool(t, ptr, "canTransitionToSelf", def.canTransitionToSelf)) {
            return false;
        }
        auto conds = t.find("conditions");
        if (conds != t.end()) {
            if (!conds->is_array()) {
                return Fail(At(ptr, "conditions"), "an array of conditions", &*conds);
            }
            for (std::size_t i = 0; i < conds->size(); ++i) {
                ConditionDef c;
                if (!Condition((*conds)[i], At(At(ptr, "conditions"), i), asset, c)) {
                    return false;
                }
                def.conditions.push_back(c);
            }
        }
        if (!def.hasExitTime && def.conditions.empty()) {
            return Fail(
                ptr,
                "at least one condition or an exit time (a transition with neither would fire every update)",
                nullptr);
        }
        return true;
    }

    bool Transitions(const json& obj, const std::string& ptr, const char* key, const ControllerAsset& asset,
                     const json& states, std::vector<TransitionDef>& out, bool anyState) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            return true;
        }
        if (!it->is_array()) {
            return Fail(At(ptr, key), "an array of transitions", &*it);
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            TransitionDef def;
            if (!Transition((*it)[i], At(At(ptr, key), i), asset, states, def, anyState)) {
                return false;
            }
            out.push_back(std::move(def));
        }
        return true;
    }

    bool Behaviours(const json& state, const std::string& ptr, StateDef& def) {
        auto it = state.find("behaviours");
        if (it == state.end()) {
            return true;
        }
        if (!it->is_array()) {
            return Fail(At(ptr, "behaviours"), "an array of behaviours", &*it);
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& b = (*it)[i];
            const std::string at = At(At(ptr, "behaviours"), i);
            BehaviourDef bd;
            if (b.is_string() && !b.get_ref<const std::string&>().empty()) {
                bd.type = b.get<std::string>();
            } else if (b.is_object()) {
                if (!String(b, at, "type", bd.type, true)) {
                    return false;
                }
                auto args = b.find("args");
                if (args != b.end()) {
                    if (!args->is_object()) {
                        return Fail(At(at, "args"), "an object of arguments", &*args);
                    }
                    for (auto a = args->begin(); a != args->end(); ++a) {
                        if (a->is_string()) {
                            bd.args[a.key()] = a->get<std::string>();
                        } else if (a->is_number() || a->is_boolean()) {
                            bd.args[a.key()] = a->dump();
                        } else {
                            return Fail(At(At(at, "args"), a.key()), "a string, number or bool", &*a);
                        }
                    }
                }
            } else {
                return Fail(at, "a behaviour type name or {\"type\": ..., \"args\": {...}}", &b);
            }
            def.behaviours.push_back(std::move(bd));
        }
        return true;
    }

    bool Layer(const json& l, const std::string& ptr, ControllerAsset& asset, LayerDef& layer) {
        if (!Object(l, ptr) || !String(l, ptr, "name", layer.name, true) ||
            !Number(l, ptr, "weight", layer.weight, 0.0f, 1.0f)) {
            return false;
        }
        if (asset.FindLayer(layer.name) >= 0) {
            return Fail(At(ptr, "name"), "a layer name not used before", &l["name"]);
        }
        layer.mask.set();
        auto mask = l.find("mask");
        if (mask != l.end()) {
            if (mask->is_string()) {
                auto named = HumanoidRig::MaskByName(mask->get<std::string>());
                if (!named) {
                    return Fail(At(ptr, "mask"), "\"full\", \"upper\", \"lower\" or an array of bone names",
                                &*mask);
                }
                layer.mask = *named;
            } else if (mask->is_array()) {
                layer.mask.reset();
                for (std::size_t i = 0; i < mask->size(); ++i) {
                    const json& b = (*mask)[i];
                    auto bone = b.is_string() ? HumanoidRig::FromName(b.get<std::string>()) : std::nullopt;
                    if (!bone) {
                        return Fail(At(At(ptr, "mask"), i), "a bone name such as \"Chest\" or \"LeftHand\"",
                                    &b);
                    }
                    layer.mask.set(BoneIndex(*bone));
                }
            } else {
                return Fail(At(ptr, "mask"), "\"full\", \"upper\", \"lower\" or an array of bone names",
                            &*mask);
            }
        }
        auto states = l.find("states");
        if (states == l.end() || !states->is_array() || states->empty()) {
            return Fail(At(ptr, "states"), "a non-empty array of states",
                        states == l.end() ? nullptr : &*states);
        }
        std::set<std::string> names;
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            const std::string at = At(At(ptr, "states"), i);
            StateDef state;
            if (!Object(s, at) || !String(s, at, "name", state.name, true) ||
                !String(s, at, "tag", state.tag, false)) {
                return false;
            }
            if (!names.insert(state.name).second) {
                return Fail(At(at, "name"), "a state name not used before in this layer", &s["name"]);
            }
            state.nameHash = ControllerAsset::Hash(state.name);
            state.tagHash = ControllerAsset::Hash(state.tag);
            if (!Motion(s, at, asset, state.motion) ||
                !Number(s, at, "speed", state.speed, -100.0f, 100.0f)) {
                return false;
            }
            if (s.contains("speedParameter") &&
                !FloatParameter(s, at, "speedParameter", asset, state.speedParameter)) {
                return false;
            }
            if (!Behaviours(s, at, state)) {
                return false;
            }
            layer.states.push_back(std::move(state));
        }
        for (std::size_t i = 0; i < states->size(); ++i) {
            const std::string at = At(At(ptr, "states"), i);
            if (!Transitions((*states)[i], at, "transitions", asset, *states, layer.states[i].transitions,
                             false)) {
                return false;
            }
        }
        if (!Transitions(l, ptr, "anyState", asset, *states, layer.anyState, true)) {
            return false;
        }
        std::string def;
        if (!String(l, ptr, "default", def, false)) {
            return false;
        }
        layer.defaultState = 0;
        if (!def.empty()) {
            layer.defaultState = asset.FindStateIn(layer, def);
            if (layer.defaultState < 0) {
                return Fail(At(ptr, "default"), "the name of a state of this layer", &l["default"]);
            }
        }
        return true;
    }

    bool Document(const json& root, ControllerAsset& asset) {
        if (!Object(root, "") || !String(root, "", "name", asset.name, true) || !Parameters(root, asset)) {
            return false;
        }
        auto layers = root.find("layers");
        if (layers == root.end() || !layers->is_array() || layers->empty()) {
            return Fail("/layers", "a non-empty array of layers", layers == root.end() ? nullptr : &*layers);
        }
        // Clip curves become float parameters of the same name before the layers are read, so
        // conditions may test them ("ParkourState" greater 0.5).
        std::set<std::string> curveNames;
        CollectCurves(*layers, curveNames);
        for (const std::string& curve : curveNames) {
            const int index = asset.FindParameter(curve);
            if (index < 0) {
                ParameterDef def;
                def.name = curve;
                def.drivenByCurve = true;
                asset.parameters.push_back(def);
            } else if (asset.parameters[static_cast<std::size_t>(index)].type != ParamType::Float) {
                return Fail("/parameters",
                            "parameter \"" + curve + "\" to be a float: a clip curve writes it", nullptr);
            } else {
                asset.parameters[static_cast<std::size_t>(index)].drivenByCurve = true;
            }
            asset.curveNames.push_back(curve);
        }
        for (std::size_t i = 0; i < layers->size(); ++i) {
            LayerDef layer;
            if (!Layer((*layers)[i], At("/layers", i), asset, layer)) {
                return false;
            }
            asset.layers.push_back(std::move(layer));
        }
        for (LayerDef& layer : asset.layers) {
            for (StateDef& state : layer.states) {
                if (state.motion.clip) {
                    state.motion.curves = CurvesOf(*state.motion.clip, asset);
                }
                for (BlendChild& child : state.motion.children) {
                    child.curves = CurvesOf(*child.clip, asset);
                }
            }
        }
        return true;
    }

    static std::vector<ClipCurve> CurvesOf(const AnimClip& clip, const ControllerAsset& asset) {
        std::vector<ClipCurve> out;
        for (const auto& [curveName, curve] : clip.curves) {
            auto it = std::find(asset.curveNames.begin(), asset.curveNames.end(), curveName);
            if (it != asset.curveNames.end()) {
                out.push_back({static_cast<int>(it - asset.curveNames.begin()), &curve});
            }
        }
        return out;
    }

    // Curve names of every clip the document names; unknown clips are reported later, in place.
    void CollectCurves(const json& node, std::set<std::string>& out) const {
        if (node.is_object()) {
            auto clip = node.find("clip");
            if (clip != node.end() && clip->is_string()) {
                if (auto c = clips.Find(clip->get<std::string>())) {
                    for (const auto& [curveName, curve] : c->curves) {
                        out.insert(curveName);
                    }
                }
            }
            for (const auto& item : node) {
                CollectCurves(item, out);
            }
        } else if (node.is_array()) {
            for (const auto& item : node) {
                CollectCurves(item, out);
            }
        }
    }

private:
    const std::string& sourceName;
    const ClipLibrary& clips;
    std::string& error;
};

}  // namespace

std::uint32_t ControllerAsset::Hash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

int ControllerAsset::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ControllerAsset::FindLayer(std::string_view layerName) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == layerName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ControllerAsset::FindState(int layer, std::string_view stateName) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) {
        return -1;
    }
    return FindStateIn(layers[static_cast<std::size_t>(layer)], stateName);
}

int ControllerAsset::FindStateIn(const LayerDef& layer, std::string_view stateName) {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<const ControllerAsset> ControllerAsset::Parse(std::string_view text,
                                                              const std::string& sourceName,
                                                              const ClipLibrary& clips, std::string& error) {
    json root;
    DataErrors parseErrors;
    if (!ParseJson(text, sourceName, root, parseErrors)) {
        error = parseErrors.front().ToString();
        return nullptr;
    }
    auto asset = std::make_shared<ControllerAsset>();
    asset->sourcePath = sourceName;
    Reader reader(sourceName, clips, error);
    try {
        if (!reader.Document(root, *asset)) {
            return nullptr;
        }
    } catch (const json::exception& e) {
        // The reader checks types before every access; this only guards against a check it missed.
        error = sourceName + ": /: expected a well-formed controller (" + e.what() + ")";
        return nullptr;
    }
    error.clear();
    return asset;
}

std::shared_ptr<const ControllerAsset> ControllerAsset::Load(const std::string& path,
                                                             const ClipLibrary& clips, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": /: expected a readable file";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, clips, error);
}

}  // namespace platform
