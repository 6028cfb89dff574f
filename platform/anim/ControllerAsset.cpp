/*
 * Turns the JSON text of an animation controller into a ControllerAsset whose cross-references are
 * indices instead of names. Record structs take in the fields through their Describe methods, then
 * Builder fills the asset from them in a fixed order: parameters, clip curves, layers with their
 * states, and last the curve lists of the clips. Both stages append to one shared DataErrors list
 * and carry on after a problem, so Builder has to cope with half-filled records. Parse hands out
 * the asset only if neither stage added an error. The Load overloads read a file and pass its text
 * to Parse, and the Find methods are the name lookups that Builder itself uses.
 */
#include "platform/anim/ControllerAsset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/anim/ClipLibrary.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"

namespace platform {
namespace {

using nlohmann::json;

// The file as written, read through the field registry: names stay names here and are resolved
// against the parameters, states and clips afterwards, so one pass reports every problem.

const NameLookup& ParamTypes() {
    // Enum values are stored as int because the records keep a named field as an int that can also
    // hold kUnread; Builder casts it back to the enum once it has ruled kUnread out. A new enum
    // value needs an entry here before a file can use it.
    static const NameLookup names = NameLookup::Table({{"float", static_cast<int>(ParamType::Float)},
                                                       {"int", static_cast<int>(ParamType::Int)},
                                                       {"bool", static_cast<int>(ParamType::Bool)},
                                                       {"trigger", static_cast<int>(ParamType::Trigger)}});
    return names;
}

const NameLookup& BlendTypes() {
    static const NameLookup names =
        NameLookup::Table({{"1d", static_cast<int>(MotionKind::Blend1D)},
                           {"2d-simple", static_cast<int>(MotionKind::SimpleDirectional2D)},
                           {"2d-freeform", static_cast<int>(MotionKind::FreeformDirectional2D)}});
    return names;
}

const NameLookup& Modes() {
    static const NameLookup names =
        NameLookup::Table({{"greater", static_cast<int>(ConditionMode::Greater)},
                           {"less", static_cast<int>(ConditionMode::Less)},
                           {"equals", static_cast<int>(ConditionMode::Equals)},
                           {"not-equal", static_cast<int>(ConditionMode::NotEqual)},
                           {"if", static_cast<int>(ConditionMode::If)},
                           {"if-not", static_cast<int>(ConditionMode::IfNot)}});
    return names;
}

// For names that must be present. Builder skips an empty name without a message, relying on the
// reader having reported it under these limits.
constexpr FieldLimits kName{.min = 1, .required = true};
constexpr int kUnread = -1;  // a named field that was missing or wrong (already reported)

// Describe methods look at the JSON only when this is true. In another mode the "has" flags
// already in a record decide which fields are visited.
bool Reading(Fields& f) { return f.mode() == Fields::Mode::Read; }

// A list that must hold something: an empty one is refused with what it should hold.
template <class T>
void NonEmpty(Fields& f, const char* name, std::vector<T>& list, const char* what) {
    // Outside Read mode there is no input to look at, so List is a mere placeholder that the check
    // below never gets to use.
    const JsonShape shape = Reading(f) ? f.Peek(name) : JsonShape::List;
    f.Field(name, list);
    // Only an empty array or an absent key is reported here. Another shape, such as a string, also
    // leaves the list empty but gets no message from this check.
    if (Reading(f) && list.empty() && (shape == JsonShape::List || shape == JsonShape::Absent))
        f.Problem(name, std::string("a non-empty array of ") + what, true);
}

// One "default" key serves three typed fields, and only the one matching the type is filled. With
// "type": "int" and "default": 3, defaultInt becomes 3 while defaultFloat stays 0.
struct ParameterRecord {
    std::string name;
    int type = kUnread;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    void Describe(Fields& f) {
        f.Field("name", name, kName);
        f.Named("type", type, ParamTypes(), {.required = true});
        // The type has to be read before this point, since it decides how "default" is read.
        switch (type) {
            case static_cast<int>(ParamType::Float):
                f.Field("default", defaultFloat, {.min = -1e9, .max = 1e9});
                break;
            case static_cast<int>(ParamType::Int):
                f.Field("default", defaultInt);
                break;
            case static_cast<int>(ParamType::Bool):
                f.Field("default", defaultBool);
                break;
            case kUnread:
                f.Peek("default");
                break;  // its type is unknown; the type is reported
            default:
                break;  // a trigger has no default
        }
    }
};

// Whether "value" was written is kept apart from its number, because 0 is a valid threshold.
// Builder demands a value for the comparison modes and ignores one given with "if" or "if-not".
struct ConditionRecord {
    std::string param;
    int mode = kUnread;
    bool hasValue = false;
    float value = 0.0f;
    void Describe(Fields& f) {
        f.Field("param", param, kName);
        f.Named("mode", mode, Modes(), {.required = true});
        if (Reading(f)) hasValue = f.Peek("value") != JsonShape::Absent;
        if (hasValue) f.Field("value", value, {.min = -1e9, .max = 1e9});
    }
};

// Used both for the transitions of a state and for a layer's any-state list; Builder is told which
// list it has.
struct TransitionRecord {
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool fixedDuration = true;
    float offset = 0.0f;
    bool canTransitionToSelf = false;
    std::vector<ConditionRecord> conditions;
    void Describe(Fields& f) {
        f.Field("to", to, kName);
        // "exitTime": null is the same as no exit time.
        if (Reading(f)) {
            const JsonShape exit = f.Peek("exitTime");
            hasExitTime = exit != JsonShape::Absent && exit != JsonShape::Null;
        }
        // Without an exit time the field keeps 1.0, which means nothing unless hasExitTime is set.
        if (hasExitTime) f.Field("exitTime", exitTime, {.min = 0, .max = 1000});
        f.Field("duration", duration, {.min = 0, .max = 60});
        f.Field("fixedDuration", fixedDuration);
        f.Field("offset", offset, {.min = 0, .max = 1});
        f.Field("canTransitionToSelf", canTransitionToSelf);  // any-state transitions only
        f.Field("conditions", conditions);
    }
};

// Threshold and position are both accepted whatever the blend type, as a child cannot see its
// parent's type. Builder then uses the threshold for a 1D blend and the position for a 2D one.
struct ChildRecord {
    std::string clip;
    bool hasThreshold = false;
    float threshold = 0.0f;
    // Doubles, so that a value no float holds is refused at the position, as a wrong count is.
    std::vector<double> position;
    void Describe(Fields& f) {
        f.Field("clip", clip, kName);
        // Tells a missing threshold from a written 0, so that Builder can refuse the first and
        // accept the second.
        if (Reading(f)) hasThreshold = f.Peek("threshold") != JsonShape::Absent;
        if (hasThreshold) f.Field("threshold", threshold, {.min = -1e6, .max = 1e6});
        f.Field("position", position);
    }
};

struct BlendRecord {
    int type = kUnread;
    std::string x;
    std::string y;
    std::vector<ChildRecord> children;
    void Describe(Fields& f) {
        f.Named("type", type, BlendTypes(), {.required = true});
        f.Field("x", x, kName);
        // If the type could not be read, nobody can tell whether "y" is needed, so it is only
        // peeked at and no second error arises from the first. A known 2D type requires "y"; a 1D
        // blend does not read it.
        if (type == kUnread && Reading(f))
            f.Peek("y");
        else if (type != static_cast<int>(MotionKind::Blend1D))
            f.Field("y", y, kName);
        NonEmpty(f, "children", children, "blend children");
    }
};

struct BehaviourRecord {
    std::string type;
    BehaviourArgs args;
    static constexpr auto kBareString = &BehaviourRecord::type;  // "Name" for {"type": "Name"}
    void Describe(Fields& f) {
        f.Field("type", type, kName);
        f.Field("args", args, {.scalarText = true});
    }
};

struct StateRecord {
    std::string name;
    std::string tag;
    bool hasClip = false;
    bool hasBlend = false;
    std::string clip;
    BlendRecord blend;
    float speed = 1.0f;
    std::string speedParameter;
    std::vector<TransitionRecord> transitions;
    std::vector<BehaviourRecord> behaviours;
    void Describe(Fields& f) {
        f.Field("name", name, kName);
        f.Field("tag", tag, {.min = 1});
        // The motion: a clip, a blend tree, or neither (an empty state).
        if (Reading(f)) {
            hasClip = f.Peek("clip") != JsonShape::Absent;
            hasBlend = f.Peek("blend") != JsonShape::Absent;
        }
        // With both keys present neither motion is read, and Builder::Motion returns early on the
        // same condition. With neither key there is no error: the state simply has no motion.
        if (hasClip && hasBlend)
            f.Problem(nullptr, "one of \"clip\" or \"blend\", not both");
        else if (hasClip)
            f.Field("clip", clip, kName);
        else if (hasBlend)
            f.Field("blend", blend, {.required = true});
        f.Field("speed", speed, {.min = -100, .max = 100});
        f.Field("speedParameter", speedParameter, {.min = 1});
        f.Field("transitions", transitions);
        f.Field("behaviours", behaviours);
    }
};

// The "mask" key has two forms, one name or a list of bone names, and maskIsList records which of
// maskName and maskBones was filled.
struct LayerRecord {
    std::string name;
    float weight = 1.0f;
    bool hasMask = false;
    std::string maskName;  // "full", "upper", "lower"
    bool maskIsList = false;
    std::vector<std::string> maskBones;
    std::vector<StateRecord> states;
    std::vector<TransitionRecord> anyState;
    std::string defaultState;
    void Describe(Fields& f) {
        f.Field("name", name, kName);
        f.Field("weight", weight, {.min = 0, .max = 1});
        if (Reading(f)) {
            const JsonShape mask = f.Peek("mask");
            hasMask = mask != JsonShape::Absent;
            maskIsList = mask == JsonShape::List;
            // A null mask ends up here as an error, unlike a null exit time, which counts as
            // absent.
            if (hasMask && !maskIsList && mask != JsonShape::String) {
                f.Problem("mask", "\"full\", \"upper\", \"lower\" or an array of bone names", true);
                // Clearing the flag stops the two reads below from trying a value of the wrong
                // shape, and lets Builder fall back to the full mask without a second message.
                hasMask = false;
            }
        }
        if (hasMask && maskIsList) f.Field("mask", maskBones);
        if (hasMask && !maskIsList) f.Field("mask", maskName);
        NonEmpty(f, "states", states, "states");
        f.Field("anyState", anyState);
        // Optional: when it is left out, Builder takes the first state of the layer.
        f.Field("default", defaultState, {.min = 1});
    }
};

struct ControllerRecord {
    std::string name;
    std::vector<ParameterRecord> parameters;
    std::vector<LayerRecord> layers;
    void Describe(Fields& f) {
        f.Field("name", name, kName);
        f.Field("parameters", parameters);
        NonEmpty(f, "layers", layers, "layers");
    }
};

std::string Quoted(const std::string& text) { return JsonPreview(json(text)); }

// Builds the JSON pointer for an error message one step at a time: At(At("/layers", 0), "states")
// gives "/layers/0/states". Keys are not escaped, so pass only fixed field names, without "/" or
// "~".
std::string At(const std::string& base, std::string_view key) { return base + "/" + std::string(key); }
std::string At(const std::string& base, std::size_t index) { return base + "/" + std::to_string(index); }

// Builds the asset from the records, checking what only the whole file can tell: names that refer
// to parameters, states and clips, unique names, blend children in order.
class Builder {
public:
    // The library and the error list are held by reference and must outlive the Builder; Parse
    // uses it as a temporary within one statement.
    Builder(const std::string& file, const ClipLibrary& clipLibrary, DataErrors& errorsOut)
        : file_(DataPaths::Relative(file)), clips_(clipLibrary), errors_(errorsOut) {}

    // Records the problem and returns, so the caller must go on with a usable fallback or leave
    // the item out. An empty `got` drops the last part of the message: "expected a number
    // (required)".
    void Fail(const std::string& pointer, const std::string& expected, const std::string& got = "") {
        errors_.push_back({file_, pointer, "expected " + expected + (got.empty() ? "" : ", got " + got)});
    }

    // The steps depend on their order. Conditions, blend axes and speed parameters look names up
    // in asset.parameters, so declared and curve parameters must both be in place before the first
    // layer is built.
    void Document(ControllerRecord& rec, ControllerAsset& asset) {
        asset.name = rec.name;
        for (std::size_t i = 0; i < rec.parameters.size(); ++i) {
            ParameterRecord& p = rec.parameters[i];
            // Already reported by the reader. Dropping the entry means that a parameter's index in
            // the asset can differ from its index i in the file, so error pointers use i and
            // lookups use FindParameter.
            if (p.name.empty() || p.type == kUnread) continue;
            if (asset.FindParameter(p.name) >= 0) {
                Fail(At(At("/parameters", i), "name"), "a parameter name not used before", Quoted(p.name));
                continue;
            }
            ParameterDef def;
            def.name = p.name;
            def.type = static_cast<ParamType>(p.type);
            def.defaultFloat = p.defaultFloat;
            def.defaultInt = p.defaultInt;
            def.defaultBool = p.defaultBool;
            asset.parameters.push_back(std::move(def));
        }
        // Clip curves become float parameters of the same name before the layers are built, so
        // conditions may test them ("ParkourState" greater 0.5).
        std::set<std::string> curveNames;
        // The set merges curves shared by several clips and sorts them by name, so the order of
        // curveNames does not depend on the order of layers or states.
        for (const LayerRecord& layer : rec.layers)
            for (const StateRecord& state : layer.states) {
                CurveNamesOf(state.clip, curveNames);
                for (const ChildRecord& child : state.blend.children) CurveNamesOf(child.clip, curveNames);
            }
        for (const std::string& curve : curveNames) {
            // Three cases: an undeclared curve gets a new parameter, a declared float is marked as
            // curve-driven and keeps its default, and a declared parameter of another type is an
            // error.
            const int index = asset.FindParameter(curve);
            if (index < 0) {
                // The type is not set, so this relies on ParameterDef starting out as a float.
                ParameterDef def;
                def.name = curve;
                def.drivenByCurve = true;
                asset.parameters.push_back(def);
            } else if (asset.parameters[static_cast<std::size_t>(index)].type != ParamType::Float) {
                Fail("/parameters", "parameter \"" + curve + "\" to be a float: a clip curve writes it");
                // Leaves the curve out of curveNames; CurvesOf then finds no index for it and
                // skips it.
                continue;
            } else {
                asset.parameters[static_cast<std::size_t>(index)].drivenByCurve = true;
            }
            asset.curveNames.push_back(curve);
        }
        for (std::size_t i = 0; i < rec.layers.size(); ++i) {
            LayerDef layer;
            // The layer is built outside asset.layers and added afterwards, so the duplicate-name
            // check inside Layer sees only the layers before it.
            Layer(rec.layers[i], At("/layers", i), asset, layer);
            asset.layers.push_back(std::move(layer));
        }
        for (LayerDef& layer : asset.layers) {
            for (StateDef& state : layer.states) {
                // A clip is null for an empty state, a blend tree or an unknown name; the curve
                // list then stays as it is.
                if (state.motion.clip) state.motion.curves = CurvesOf(*state.motion.clip, asset);
                for (BlendChild& child : state.motion.children)
                    if (child.clip) child.curves = CurvesOf(*child.clip, asset);
            }
        }
    }

private:
    void CurveNamesOf(const std::string& clip, std::set<std::string>& out) const {
        if (clip.empty()) return;
        if (auto c = clips_.Find(clip))
            for (const auto& [curveName, curve] : c->curves) out.insert(curveName);
    }

    // Pairs each curve of the clip with its index in asset.curveNames, which is not a parameter
    // index. The pointer leads into the clip itself, so it is valid only while the clip lives; the
    // motion or blend child that stores the list also holds that clip.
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

    // Null means either a missing name or an unknown one, and in both cases an error is already on
    // the list, so callers store the result unchecked.
    std::shared_ptr<const AnimClip> Clip(const std::string& name, const std::string& ptr) {
        if (name.empty()) return nullptr;  // missing: reported by the reader
        auto clip = clips_.Find(name);
        if (!clip) Fail(ptr, "the name of a known clip", Quoted(name));
        return clip;
    }

    // Returns -1 both for an empty name, without a message, and for a bad one, with a message. The
    // silent case is what makes a state's speedParameter optional.
    int FloatParameter(const std::string& name, const std::string& ptr, const ControllerAsset& asset) {
        if (name.empty()) return -1;
        const int index = asset.FindParameter(name);
        if (index < 0 || asset.parameters[static_cast<std::size_t>(index)].type != ParamType::Float) {
            Fail(ptr, "the name of a float parameter", Quoted(name));
            return -1;
        }
        return index;
    }

    void Motion(const StateRecord& s, const std::string& ptr, const ControllerAsset& asset,
                MotionDef& motion) {
        if (s.hasClip && s.hasBlend) return;  // reported by the reader
        if (!s.hasClip && !s.hasBlend) {
            motion.kind = MotionKind::None;
            return;
        }
        if (s.hasClip) {
            motion.kind = MotionKind::Clip;
            motion.clip = Clip(s.clip, At(ptr, "clip"));
            return;
        }
        const BlendRecord& blend = s.blend;
        const std::string at = At(ptr, "blend");
        // Without a type the children cannot be judged, so they are not built and their clip names
        // are not looked up.
        if (blend.type == kUnread) return;
        motion.kind = static_cast<MotionKind>(blend.type);
        const bool twoD = motion.kind != MotionKind::Blend1D;
        motion.parameterX = FloatParameter(blend.x, At(at, "x"), asset);
        if (twoD) motion.parameterY = FloatParameter(blend.y, At(at, "y"), asset);
        for (std::size_t i = 0; i < blend.children.size(); ++i) {
            const ChildRecord& c = blend.children[i];
            const std::string cat = At(At(at, "children"), i);
            BlendChild child;
            child.clip = Clip(c.clip, At(cat, "clip"));
            if (twoD) {
                // Finiteness is tested after narrowing to float: 1e39 is a finite double but lies
                // beyond the float range of about 3.4e38, becomes infinite and is refused.
                const bool fits = c.position.size() == 2 &&
                                  std::isfinite(static_cast<float>(c.position[0])) &&
                                  std::isfinite(static_cast<float>(c.position[1]));
                if (!fits) {
                    // An absent or empty position gives a message without the "got" part, as there
                    // is nothing to show.
                    Fail(At(cat, "position"), "an array of two numbers [x, y]",
                         c.position.empty() ? "" : JsonPreview(json(c.position)));
                } else {
                    child.position = {static_cast<float>(c.position[0]), static_cast<float>(c.position[1])};
                    // Compares with the children before this one, as it is not in the list yet.
                    // Positions closer than 0.0001 count as the same, so (0, 0) and (0, 0.00005)
                    // clash. The break keeps it to one message per child.
                    for (const BlendChild& other : motion.children) {
                        if (glm::length(other.position - child.position) < 1e-4f) {
                            Fail(At(cat, "position"), "a position not taken by another child",
                                 JsonPreview(json(c.position)));
                            break;
                        }
                    }
                }
            } else if (!c.hasThreshold) {
                Fail(At(cat, "threshold"), "a number (required)");
            } else {
                child.threshold = c.threshold;
                // Thresholds must rise strictly in file order: 0, 0.5, 1 passes, while 0, 0.5, 0.5
                // fails at the third child. Nothing is sorted here.
                if (!motion.children.empty() && child.threshold <= motion.children.back().threshold) {
                    Fail(At(cat, "threshold"), "a threshold above the previous child's",
                         JsonPreview(json(c.threshold)));
                }
            }
            // These lists run parallel to children and share its indices, so a child with an error
            // is added to all three as well. The copies must be taken before the child is moved
            // away.
            motion.thresholds.push_back(child.threshold);
            motion.positions.push_back(child.position);
            motion.children.push_back(std::move(child));
        }
    }

    // Resolves the parameter first, because its type decides which modes are allowed: greater or
    // less for a float, the four comparisons for an int, "if" or "if-not" for a bool, and only
    // "if" for a trigger.
    void Condition(const ConditionRecord& c, const std::string& ptr, const ControllerAsset& asset,
                   ConditionDef& def) {
        if (c.param.empty()) return;
        def.parameter = asset.FindParameter(c.param);
        if (def.parameter < 0) {
            Fail(At(ptr, "param"), "the name of a declared parameter", Quoted(c.param));
            return;
        }
        if (c.mode == kUnread) return;
        def.mode = static_cast<ConditionMode>(c.mode);
        const std::string mode = Modes().name(c.mode);
        const ParamType type = asset.parameters[static_cast<std::size_t>(def.parameter)].type;
        const bool flag = def.mode == ConditionMode::If || def.mode == ConditionMode::IfNot;
        const bool boolish = type == ParamType::Bool || type == ParamType::Trigger;
        // Both flags must agree: "greater" on a bool gives flag false and boolish true, and "if"
        // on an int gives the reverse. Either mismatch is an error, and the message names the
        // modes that fit the parameter.
        if (flag != boolish) {
            Fail(At(ptr, "mode"),
                 boolish ? "\"if\" or \"if-not\" for a bool or trigger parameter"
                         : "a comparison (\"greater\", \"less\", \"equals\", \"not-equal\") for a number "
                           "parameter",
                 Quoted(mode));
        } else if (type == ParamType::Float &&
                   (def.mode == ConditionMode::Equals || def.mode == ConditionMode::NotEqual)) {
            // Exact equality is left to int parameters; a float that is damped or written by a
            // clip curve can pass a value without ever being equal to it.
            Fail(At(ptr, "mode"), "\"greater\" or \"less\" for a float parameter", Quoted(mode));
        } else if (type == ParamType::Trigger && def.mode == ConditionMode::IfNot) {
            Fail(At(ptr, "mode"), "\"if\" for a trigger parameter", Quoted(mode));
        } else if (!flag) {
            if (!c.hasValue) Fail(At(ptr, "value"), "a number (required)");
            // A missing value leaves 0 here, which does no harm because the error above already
            // keeps the asset from being returned.
            def.threshold = c.value;
        }
    }

    // The layer must already hold its full list of states, since a transition may name a state
    // that comes later in the file. Targets are indices within this layer, so a transition cannot
    // lead into another one.
    void Transitions(const std::vector<TransitionRecord>& list, const std::string& ptr,
                     const ControllerAsset& asset, const LayerDef& layer, std::vector<TransitionDef>& out,
                     bool anyState) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const TransitionRecord& t = list[i];
            const std::string at = At(ptr, i);
            TransitionDef def;
            if (!t.to.empty()) {
                def.target = ControllerAsset::FindStateIn(layer, t.to);
                if (def.target < 0) Fail(At(at, "to"), "the name of a state of this layer", Quoted(t.to));
            }
            def.hasExitTime = t.hasExitTime;
            def.exitTime = t.exitTime;
            def.duration = t.duration;
            def.fixedDuration = t.fixedDuration;
            def.offset = t.offset;
            // The flag is accepted on an ordinary transition too, but has no effect there: the
            // TransitionDef default stays.
            if (anyState) def.canTransitionToSelf = t.canTransitionToSelf;
            for (std::size_t c = 0; c < t.conditions.size(); ++c) {
                ConditionDef cond;
                Condition(t.conditions[c], At(At(at, "conditions"), c), asset, cond);
                // Added even when it failed its checks, so that conditions keep the same indices
                // as in the file.
                def.conditions.push_back(cond);
            }
            // Looks at the conditions as written, so a transition whose only condition is faulty
            // gets the error for that condition and not this one as well.
            if (!t.hasExitTime && t.conditions.empty()) {
                Fail(at,
                     "at least one condition or an exit time (a transition with neither would fire every "
                     "update)");
            }
            out.push_back(std::move(def));
        }
    }

    // Works in two passes: first the states with their motions, then the transitions, which need
    // the finished state list to find their targets.
    void Layer(const LayerRecord& l, const std::string& ptr, const ControllerAsset& asset, LayerDef& layer) {
        layer.name = l.name;
        layer.weight = l.weight;
        if (!l.name.empty() && asset.FindLayer(l.name) >= 0)
            Fail(At(ptr, "name"), "a layer name not used before", Quoted(l.name));
        // A layer without a mask, or with one that could not be used by name, drives the whole
        // body.
        layer.mask.set();
        if (l.hasMask && !l.maskIsList) {
            auto named = HumanoidRig::MaskByName(l.maskName);
            if (named)
                layer.mask = *named;
            else
                Fail(At(ptr, "mask"), "\"full\", \"upper\", \"lower\" or an array of bone names",
                     Quoted(l.maskName));
        } else if (l.hasMask) {
            // A list starts from no bones and adds exactly those named: ["Chest"] gives the chest
            // alone, without the bones below it, and an empty list gives an empty mask.
            layer.mask.reset();
            for (std::size_t i = 0; i < l.maskBones.size(); ++i) {
                auto bone = HumanoidRig::FromName(l.maskBones[i]);
                if (bone)
                    layer.mask.set(BoneIndex(*bone));
                else
                    Fail(At(At(ptr, "mask"), i), "a bone name such as \"Chest\" or \"LeftHand\"",
                         Quoted(l.maskBones[i]));
            }
        }
        std::set<std::string> names;
        for (std::size_t i = 0; i < l.states.size(); ++i) {
            const StateRecord& s = l.states[i];
            const std::string at = At(At(ptr, "states"), i);
            StateDef state;
            state.name = s.name;
            state.tag = s.tag;
            // A repeated name is reported, yet the state is still added, because the transition
            // pass below relies on l.states and layer.states having matching indices.
            if (!s.name.empty() && !names.insert(s.name).second)
                Fail(At(at, "name"), "a state name not used before in this layer", Quoted(s.name));
            state.nameHash = ControllerAsset::Hash(state.name);
            state.tagHash = ControllerAsset::Hash(state.tag);
            Motion(s, at, asset, state.motion);
            state.speed = s.speed;
            state.speedParameter = FloatParameter(s.speedParameter, At(at, "speedParameter"), asset);
            for (const BehaviourRecord& b : s.behaviours) state.behaviours.push_back({b.type, b.args});
            layer.states.push_back(std::move(state));
        }
        // Index i means the same state in both lists, as the loop above added exactly one StateDef
        // per record. Only the transitions vector of that state grows here, so the layer passed
        // alongside keeps its states in place.
        for (std::size_t i = 0; i < l.states.size(); ++i) {
            Transitions(l.states[i].transitions, At(At(At(ptr, "states"), i), "transitions"), asset, layer,
                        layer.states[i].transitions, false);
        }
        Transitions(l.anyState, At(ptr, "anyState"), asset, layer, layer.anyState, true);
        layer.defaultState = 0;
        if (!l.defaultState.empty()) {
            layer.defaultState = ControllerAsset::FindStateIn(layer, l.defaultState);
            if (layer.defaultState < 0) {
                Fail(At(ptr, "default"), "the name of a state of this layer", Quoted(l.defaultState));
                // FindStateIn gave -1; going back to the first state keeps the field usable as an
                // index.
                layer.defaultState = 0;
            }
        }
    }

    std::string file_;
    const ClipLibrary& clips_;
    DataErrors& errors_;
};

// Puts one error on each line, with no newline after the last; an empty list gives an empty
// string.
std::string Joined(const DataErrors& errors) {
    std::string out;
    for (const DataError& e : errors) out += (out.empty() ? "" : "\n") + e.ToString();
    return out;
}

}  // namespace

// This is 32-bit FNV-1a: xor the byte in, then multiply, with unsigned arithmetic wrapping modulo
// 2^32. Swapping the two steps would change the hashes.
std::uint32_t ControllerAsset::Hash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        // The cast matters where char is signed: a byte such as 0xC3 would otherwise be
        // sign-extended and flip the upper 24 bits, giving different hashes on different
        // platforms.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// A linear search with an exact, case-sensitive match. The index stays meaningful only while the
// order of parameters is unchanged, because conditions, blend axes and speed parameters store it.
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
    // The negative test comes first, since casting -1 to size_t would turn it into a huge number.
    // An invalid layer gives the same -1 as an unknown state.
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size()) {
        return -1;
    }
    return FindStateIn(layers[static_cast<std::size_t>(layer)], stateName);
}

// Static, so that Builder can search a layer that is not yet part of an asset. If a name occurs
// twice, the first state wins.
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
                                                              const ClipLibrary& clips, DataErrors& errors) {
    // The caller's list may already hold errors from other files, so success is judged by whether
    // it grew, not by whether it is empty.
    const std::size_t before = errors.size();
    json root;
    // Text that is not valid JSON ends here, as there is no document to read fields from.
    if (!ParseJson(text, DataPaths::Relative(sourceName), root, errors)) return nullptr;
    ControllerRecord record;
    JsonReader reader(root, sourceName, "", errors, nullptr);
    record.Describe(reader);
    reader.Finish();
    auto asset = std::make_shared<ControllerAsset>();
    asset->sourcePath = sourceName;
    // Runs even if the reader found problems, so that wrong fields and unresolved names are
    // reported together. This is why Builder must accept empty names and kUnread.
    Builder(sourceName, clips, errors).Document(record, *asset);
    if (errors.size() != before) return nullptr;
    return asset;
}

// Starts from a fresh list and overwrites `error`, so the string is empty after success and holds
// one line per problem after a failure.
std::shared_ptr<const ControllerAsset> ControllerAsset::Parse(std::string_view text,
                                                              const std::string& sourceName,
                                                              const ClipLibrary& clips, std::string& error) {
    DataErrors errors;
    auto asset = Parse(text, sourceName, clips, errors);
    error = Joined(errors);
    return asset;
}

std::shared_ptr<const ControllerAsset> ControllerAsset::Load(const std::string& path,
                                                             const ClipLibrary& clips, DataErrors& errors) {
    // Binary mode hands the bytes to the parser as they are, without newline translation on
    // Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path, "", "expected a readable file"});
        return nullptr;
    }
    std::ostringstream text;
    // Copies the whole file at once. An empty file puts no characters into the stream, so Parse
    // gets an empty text.
    text << in.rdbuf();
    return Parse(text.str(), path, clips, errors);
}

// Same contract as the Parse overload with a string: `error` is replaced, and it also covers a
// file that could not be opened.
std::shared_ptr<const ControllerAsset> ControllerAsset::Load(const std::string& path,
                                                             const ClipLibrary& clips, std::string& error) {
    DataErrors errors;
    auto asset = Load(path, clips, errors);
    error = Joined(errors);
    return asset;
}

}  // namespace platform
