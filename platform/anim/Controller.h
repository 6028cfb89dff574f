#pragma once
// The animation controller runtime of one character: parameters, per-layer state machines with
// transitions, blend trees, clip curves written into parameters, events, root motion, target matching
// and the IK pass. Update(dt) advances it and leaves the pose, the root motion of the step and the curve
// values ready to read; events go to the event callback during Update. It knows nothing of scene
// objects: the Animator component drives it, and tests and benchmarks drive it directly.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/ControllerAsset.h"
#include "platform/anim/IKSolver.h"

namespace platform {

// What a state query reports. `valid` is false for the next state of a layer that is not in transition.
struct AnimStateInfo {
    bool valid = false;
    std::string_view name;
    std::uint32_t nameHash = 0;
    std::string_view tag;
    std::uint32_t tagHash = 0;
    float normalizedTime = 0.0f;  // whole loops + fraction; keeps growing past 1 for clips that do not loop
    float length = 0.0f;          // seconds of one pass at speed 1
    float speed = 1.0f;           // effective playback rate (state speed x parameter)
    bool loop = false;

    bool IsName(std::string_view n) const { return valid && name == n; }
    bool IsTag(std::string_view t) const { return valid && tag == t; }
};

// Axis weights of a target match: which position axes and how much of the rotation are matched.
struct MatchTargetWeightMask {
    glm::vec3 positionXYZWeight{1.0f};  // 0..1 per world axis
    float rotationWeight = 0.0f;        // 0..1
};

class Controller {
public:
    explicit Controller(std::shared_ptr<const ControllerAsset> asset);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    const ControllerAsset& Asset() const { return *asset; }

    // Parameters. Unknown names and wrong kinds are ignored with a debug log (reads give 0 / false).
    int ParameterId(std::string_view name) const { return asset->FindParameter(name); }
    bool HasParameter(std::string_view name) const { return ParameterId(name) >= 0; }
    void SetFloat(std::string_view name, float value);
    // Moves the float towards `value` with time constant `dampTime` (seconds) over `dt` seconds;
    // frame-rate independent: ten steps of 0.01 s land where one step of 0.1 s does.
    void SetFloat(std::string_view name, float value, float dampTime, float dt);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    // Stays set until a transition that tests it fires (that consumes it) or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also reads a trigger's pending state
    void SetFloat(int id, float value);
    float GetFloat(int id) const;

    // Layers and states.
    int LayerCount() const { return static_cast<int>(layers.size()); }
    int GetLayerIndex(std::string_view name) const { return asset->FindLayer(name); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // 0..1; layer 0 always counts fully
    AnimStateInfo GetCurrentStateInfo(int layer) const;
    AnimStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Jumps to a state at once (no transition), at a normalised time. Unknown names are ignored.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    // Back to defaults: parameters, default states at time 0, no target match.
    void Rebind();

    // Per-character playback rate multiplying every state (the game halves it for one weapon). >= 0.
    float speed = 1.0f;
    // Off: Update does nothing, the last pose holds and no root motion comes out (ragdoll).
    bool enabled = true;

    // Advances by `dt` seconds and evaluates the pose, root motion, curves, target match and IK.
    void Update(float dt);

    const Pose& GetPose() const { return pose; }
    // Bone-to-root matrices of the last evaluated pose.
    const BoneMatrices& ModelMatrices() const { return modelMatrices; }
    // World position of a bone using the root pose given by SetRootPose plus this update's root motion.
    glm::vec3 BoneWorldPosition(HumanBone bone) const;

    // Root pose in the world before the next Update (the bridge sets it from the transform).
    void SetRootPose(const glm::vec3& position, const glm::quat& rotation);
    // Root motion of the last Update, in world space: add deltaPosition, pre-multiply deltaRotation.
    glm::vec3 DeltaPosition() const { return deltaPosition; }
    glm::quat DeltaRotation() const { return deltaRotation; }

    // Moves the root so that `bodyPoint` reaches `position` (and, by the mask's rotation weight, the
    // bone's rotation reaches `rotation`) when layer 0's current state reaches `endNormTime`, spreading
    // the correction from `startNormTime`. Replaces a running match; ignored during a transition on
    // layer 0 or once the state is past `endNormTime`. Ends when the state changes.
    void MatchTarget(const glm::vec3& position, const glm::quat& rotation, HumanBone bodyPoint,
                     const MatchTargetWeightMask& weightMask, float startNormTime, float endNormTime);
    void InterruptMatchTarget();
    bool IsMatchingTarget() const { return match.has_value(); }

    // IK goals, world space; they apply to the next evaluated pose only (set them every update, for
    // example from the IK callback, which runs inside Update after the clips are evaluated).
    void SetIKPosition(AvatarIKGoal goal, const glm::vec3& position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetLookAtPosition(const glm::vec3& position);
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float clampWeight = 0.5f);
    using IKCallback = std::function<void(Controller&, int layer)>;
    void SetIKCallback(IKCallback callback) { ikCallback = std::move(callback); }

    using EventCallback = std::function<void(const AnimEvent&, const AnimEventSource&)>;
    void SetEventCallback(EventCallback callback) { eventCallback = std::move(callback); }

    // Attaches a handler to every state of that name (in one layer, or all layers when layer < 0).
    // Returns false when no state has the name.
    bool AddBehaviour(std::string_view stateName, std::shared_ptr<StateBehaviour> behaviour, int layer = -1);

private:
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        float time = 0.0f;      // normalised, cumulative
        float prevTime = 0.0f;  // before the last advance
        bool fresh = true;      // not advanced since entered: events at its start time still fire
        bool notified = false;  // its behaviours have heard OnStateEnter
    };
    struct LayerState {
        Playing current;
        Playing next;
        bool inTransition = false;
        float transitionElapsed = 0.0f;   // seconds
        float transitionDuration = 0.0f;  // seconds
        float weight = 1.0f;
        std::vector<float> currentWeights;  // blend-tree child weights of the current state
        std::vector<float> nextWeights;

        // How far the transition has gone, 0..1: the weight of the next state; 0 out of a transition.
        float TransitionProgress() const;
    };
    struct Match {
        glm::vec3 position;
        glm::quat rotation;
        HumanBone bodyPoint;
        MatchTargetWeightMask mask;
        float start;
        float end;
        int state;
    };
    struct IKGoalState {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    const StateDef& StateOf(int layer, int state) const;
    AnimStateInfo Info(int layer, const Playing& p, const std::vector<float>& weights) const;
    float StateLength(const StateDef& s, const std::vector<float>& weights) const;
    float StateSpeed(const StateDef& s) const;
    bool StateLoops(const StateDef& s) const;
    // Where a clip of the state is sampled: wrapped into 0..1 when it loops, else held at its ends.
    float SampleTime(const StateDef& s, const Playing& p) const;
    void ComputeWeights(const StateDef& s, std::vector<float>& out) const;
    void Advance(int layerIndex, Playing& p, std::vector<float>& weights, float dt);
    void FireEvents(int layerIndex, const Playing& p, const std::vector<float>& weights);
    bool ConditionsHold(const TransitionDef& t) const;
    bool ExitTimeReached(const TransitionDef& t, const Playing& p, bool loops) const;
    void ConsumeTriggers(const TransitionDef& t);
    void StartTransition(int layerIndex, const TransitionDef& t);
    void EnterState(int layerIndex, Playing& p, int state, float normalizedTime);
    using BehaviourHook = void (StateBehaviour::*)(Controller&, const AnimStateInfo&, int);
    void Notify(int layerIndex, const Playing& p, BehaviourHook hook);
    void NotifyEnter(int layerIndex, const Playing& p);
    void NotifyExit(int layerIndex, const Playing& p);
    void NotifyUpdate(int layerIndex, const Playing& p);
    void EvaluateTransitions(int layerIndex);
    void SampleState(const StateDef& s, const Playing& p, const std::vector<float>& weights, Pose& out) const;
    RootMotionDelta StateRootMotion(const StateDef& s, const Playing& p,
                                    const std::vector<float>& weights) const;
    void EvaluatePose();
    void EvaluateRootMotion();
    void EvaluateCurves();
    void ApplyTargetMatch();
    void ApplyIK();
    int Param(std::string_view name, ParamType type) const;

    std::shared_ptr<const ControllerAsset> asset;
    std::vector<ParamValue> params;
    std::vector<int> curveParams;  // parameter index of each asset curve name
    std::vector<float> curveSums;  // per asset curve, this update's weighted sum (scratch)
    std::vector<bool> curveHeard;  // per asset curve, whether any playing clip has it (scratch)
    std::vector<LayerState> layers;
    // behaviours[layer][state]
    std::vector<std::vector<std::vector<std::shared_ptr<StateBehaviour>>>> behaviours;

    Pose pose;
    Pose scratch;
    Pose scratch2;
    BoneMatrices modelMatrices;
    glm::vec3 rootPosition{0.0f};
    glm::quat rootRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 deltaPosition{0.0f};
    glm::quat deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<Match> match;
    bool deltaPending = false;  // the last root motion has not been applied through SetRootPose yet

    std::array<IKGoalState, 4> ikGoals;
    glm::vec3 lookAtPosition{0.0f};
    float lookAtWeight = 0.0f;
    float lookAtBodyWeight = 0.0f;
    float lookAtHeadWeight = 1.0f;
    float lookAtClamp = 0.5f;
    IKCallback ikCallback;
    EventCallback eventCallback;
};

}  // namespace platform
