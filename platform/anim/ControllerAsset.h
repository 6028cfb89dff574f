#pragma once
// A controller asset: the parameters, layers, states, blend trees and transitions of one character's
// animation, read from data/anim/*.json through the field registry and shared read-only by every
// Controller made from it. Loading validates everything and refuses a bad file with every problem it
// has, each with its path, the JSON pointer and what was expected.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/anim/AnimClip.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/data/DataError.h"

namespace platform {

class ClipLibrary;

enum class ParamType { Float, Int, Bool, Trigger };

struct ParameterDef {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    bool drivenByCurve = false;  // a clip curve of this name writes it every update
};

enum class ConditionMode { Greater, Less, Equals, NotEqual, If, IfNot };

struct ConditionDef {
    int parameter = -1;  // index into ControllerAsset::parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct TransitionDef {
    int target = -1;  // state index in the same layer
    std::vector<ConditionDef> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalised time of the source state
    bool fixedDuration = true;         // duration in seconds, else in source-state lengths
    float duration = 0.0f;             // >= 0
    float offset = 0.0f;               // normalised start time of the target, 0..1
    bool canTransitionToSelf = false;  // any-state transitions only
};

// None: an empty state that poses nothing, so a layer in it lets the layers below show through.
enum class MotionKind { None, Clip, Blend1D, SimpleDirectional2D, FreeformDirectional2D };

// One curve of a clip that writes a controller parameter, resolved when the asset loads so that an
// update sums curves by index rather than by name.
struct ClipCurve {
    int curve = -1;                      // index into ControllerAsset::curveNames
    const FloatCurve* values = nullptr;  // the clip's keys (the clip is held by the motion)
};

struct BlendChild {
    std::shared_ptr<const AnimClip> clip;
    std::vector<ClipCurve> curves;  // the clip's named curves
    float threshold = 0.0f;         // 1D
    glm::vec2 position{0.0f};       // 2D
};

struct MotionDef {
    MotionKind kind = MotionKind::Clip;
    std::shared_ptr<const AnimClip> clip;  // kind == Clip
    std::vector<ClipCurve> curves;         // the clip's named curves, kind == Clip
    int parameterX = -1;                   // blend parameters (float)
    int parameterY = -1;
    std::vector<BlendChild> children;
    std::vector<float> thresholds;     // children's thresholds, in order (1D)
    std::vector<glm::vec2> positions;  // children's positions, in order (2D)
};

struct BehaviourDef {
    std::string type;
    BehaviourArgs args;
};

struct StateDef {
    std::string name;
    std::uint32_t nameHash = 0;
    std::string tag;
    std::uint32_t tagHash = 0;
    MotionDef motion;
    float speed = 1.0f;       // playback rate, any sign
    int speedParameter = -1;  // float parameter multiplying `speed`, or -1
    std::vector<TransitionDef> transitions;
    std::vector<BehaviourDef> behaviours;
};

struct LayerDef {
    std::string name;
    float weight = 1.0f;  // 0..1; the first layer always counts fully
    BoneMask mask;
    int defaultState = 0;
    std::vector<StateDef> states;
    std::vector<TransitionDef> anyState;
};

class ControllerAsset {
public:
    std::string name;
    std::string sourcePath;  // where it was loaded from, for messages
    std::vector<ParameterDef> parameters;
    std::vector<LayerDef> layers;
    std::vector<std::string> curveNames;  // every curve of every clip used, parameter of the same name

    // Null and every problem of the file, each "<path>: <pointer>: expected ...", on any fault; the
    // string forms join them one a line. Never throws.
    static std::shared_ptr<const ControllerAsset> Load(const std::string& path, const ClipLibrary& clips,
                                                       DataErrors& errors);
    static std::shared_ptr<const ControllerAsset> Parse(std::string_view text, const std::string& sourceName,
                                                        const ClipLibrary& clips, DataErrors& errors);
    static std::shared_ptr<const ControllerAsset> Load(const std::string& path, const ClipLibrary& clips,
                                                       std::string& error);
    static std::shared_ptr<const ControllerAsset> Parse(std::string_view text, const std::string& sourceName,
                                                        const ClipLibrary& clips, std::string& error);

    int FindParameter(std::string_view parameterName) const;
    int FindLayer(std::string_view layerName) const;
    int FindState(int layer, std::string_view stateName) const;
    static int FindStateIn(const LayerDef& layer, std::string_view stateName);

    // 32-bit FNV-1a of a state or tag name; stable across runs and builds.
    static std::uint32_t Hash(std::string_view text);
};

}  // namespace platform
