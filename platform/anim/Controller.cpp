/*
 * Runs a layered animation state machine and turns it into a pose, a root-motion step and
 * parameter values. Update takes each layer through its clock, events, transitions and behaviour
 * hooks, then works on the whole: root motion, blended pose, curves, target match, IK. A layer
 * holds one Playing for the current state and, during a transition, a second one for the next.
 * Parameters tie the parts together: game code and clip curves write them, while blends, speeds
 * and conditions read them. The root deltas stay pending until SetRootPose reports where the root
 * now is.
 */
#include "platform/anim/Controller.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/anim/BlendSpace.h"

namespace platform {
namespace {

constexpr float kTimeEps = 1e-4f;      // normalised time; absorbs float drift of summed frame steps
constexpr int kMaxLoopsPerUpdate = 8;  // events of a looping clip fire at most this many passes per update

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// The result is in 0..1 with 1 left out. The second test catches tiny negative times: for t =
// -1e-9 the subtraction rounds to exactly 1.0 in float.
float Wrap01(float t) {
    const float f = t - std::floor(t);
    return f >= 1.0f ? 0.0f : f;
}

}  // namespace

// Sizes the per-layer and per-curve arrays from the asset before Rebind, which indexes them.
// curveParams, curveSums and curveHeard run parallel to asset->curveNames; behaviours is indexed
// by layer, then by state. A behaviour type without a handler is logged and left out, and its
// state still plays.
Controller::Controller(std::shared_ptr<const ControllerAsset> a) : asset(std::move(a)) {
    params.resize(asset->parameters.size());
    for (const std::string& curve : asset->curveNames) {
        curveParams.push_back(asset->FindParameter(curve));
    }
    curveSums.resize(curveParams.size());
    curveHeard.resize(curveParams.size());
    layers.resize(asset->layers.size());
    behaviours.resize(asset->layers.size());
    for (std::size_t l = 0; l < asset->layers.size(); ++l) {
        const LayerDef& def = asset->layers[l];
        behaviours[l].resize(def.states.size());
        for (std::size_t s = 0; s < def.states.size(); ++s) {
            for (const BehaviourDef& b : def.states[s].behaviours) {
                std::shared_ptr<StateBehaviour> handler = StateBehaviour::Create(b.type, b.args);
                if (!handler) {
                    spdlog::warn("{}: state \"{}\" lists behaviour \"{}\", which no code registered",
                                 asset->sourcePath, def.states[s].name, b.type);
                    continue;
                }
                behaviours[l][s].push_back(std::move(handler));
            }
        }
    }
    Rebind();
}

Controller::~Controller() = default;

// Parameters go back to their defaults before the default states are entered, because
// ComputeWeights reads them. The states it drops get no exit hook, and OnStateEnter for the
// default states waits for the next Update. Behaviours, IK goals and the root pose are kept.
void Controller::Rebind() {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParameterDef& d = asset->parameters[i];
        params[i] = {d.defaultFloat, d.defaultInt, d.defaultBool};
    }
    for (std::size_t l = 0; l < layers.size(); ++l) {
        LayerState& L = layers[l];
        L.inTransition = false;
        L.weight = asset->layers[l].weight;
        L.next = Playing();
        EnterState(static_cast<int>(l), L.current, asset->layers[l].defaultState, 0.0f);
        ComputeWeights(StateOf(static_cast<int>(l), L.current.state), L.currentWeights);
    }
    match.reset();
    deltaPosition = glm::vec3(0.0f);
    deltaRotation = kIdentity;
    deltaPending = false;
    // Fills the pose and the matrices right away, so bone positions can be asked for before the
    // first Update.
    EvaluatePose();
    HumanoidRig::ModelMatrices(pose, modelMatrices);
}

// Turns a name into an index into params, or -1 when the name is unknown or the parameter has
// another type. The callers treat -1 as "do nothing" or return a zero value, so a misspelt name
// shows up only in the debug log.
int Controller::Param(std::string_view name, ParamType type) const {
    const int id = asset->FindParameter(name);
    if (id < 0) {
        spdlog::debug("{}: no animation parameter \"{}\"", asset->name, name);
        return -1;
    }
    if (asset->parameters[static_cast<std::size_t>(id)].type != type) {
        spdlog::debug("{}: animation parameter \"{}\" is of another kind", asset->name, name);
        return -1;
    }
    return id;
}

void Controller::SetFloat(std::string_view name, float value) {
    SetFloat(Param(name, ParamType::Float), value);
}

// Accepts whatever id it is given, the -1 of Param included: one out of range or of another type
// is ignored.
void Controller::SetFloat(int id, float value) {
    if (id >= 0 && static_cast<std::size_t>(id) < params.size() &&
        asset->parameters[static_cast<std::size_t>(id)].type == ParamType::Float) {
        params[static_cast<std::size_t>(id)].f = value;
    }
}

float Controller::GetFloat(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= params.size()) {
        return 0.0f;
    }
    return params[static_cast<std::size_t>(id)].f;
}

// Moves the parameter part of the way to `value`. With dampTime 0.1 a step of 0.1 s covers 1 -
// exp(-1), about 63% of the gap, and two steps of 0.05 s cover the same. A dampTime of 0 or less
// jumps straight to the value; a dt of 0 or less changes nothing.
void Controller::SetFloat(std::string_view name, float value, float dampTime, float dt) {
    const int id = Param(name, ParamType::Float);
    if (id < 0) {
        return;
    }
    float& current = params[static_cast<std::size_t>(id)].f;
    if (dampTime <= 0.0f) {
        current = value;
        return;
    }
    if (dt <= 0.0f) {
        return;
    }
    // Exponential approach: exact for any step size, so the result does not depend on the frame rate.
    current += (value - current) * (1.0f - std::exp(-dt / dampTime));
}

void Controller::SetInteger(std::string_view name, int value) {
    const int id = Param(name, ParamType::Int);
    if (id >= 0) {
        params[static_cast<std::size_t>(id)].i = value;
    }
}

void Controller::SetBool(std::string_view name, bool value) {
    const int id = Param(name, ParamType::Bool);
    if (id >= 0) {
        params[static_cast<std::size_t>(id)].b = value;
    }
}

// A trigger is a bool that stays set until a transition with a condition on it is taken or
// ResetTrigger clears it, so setting it twice before that counts once.
void Controller::SetTrigger(std::string_view name) {
    const int id = Param(name, ParamType::Trigger);
    if (id >= 0) {
        params[static_cast<std::size_t>(id)].b = true;
    }
}

void Controller::ResetTrigger(std::string_view name) {
    const int id = Param(name, ParamType::Trigger);
    if (id >= 0) {
        params[static_cast<std::size_t>(id)].b = false;
    }
}

float Controller::GetFloat(std::string_view name) const { return GetFloat(Param(name, ParamType::Float)); }

int Controller::GetInteger(std::string_view name) const {
    const int id = Param(name, ParamType::Int);
    return id < 0 ? 0 : params[static_cast<std::size_t>(id)].i;
}

// Looks the parameter up itself instead of using Param, because triggers are readable here as
// well: true means the trigger is set and not yet consumed.
bool Controller::GetBool(std::string_view name) const {
    const int id = asset->FindParameter(name);
    if (id < 0) {
        spdlog::debug("{}: no animation parameter \"{}\"", asset->name, name);
        return false;
    }
    const ParamType type = asset->parameters[static_cast<std::size_t>(id)].type;
    if (type != ParamType::Bool && type != ParamType::Trigger) {
        return false;
    }
    return params[static_cast<std::size_t>(id)].b;
}

// Layer 0 is the base the others blend over, so it reads as 1 whatever the asset says, and
// SetLayerWeight ignores it.
float Controller::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) {
        return 0.0f;
    }
    return layer == 0 ? 1.0f : layers[static_cast<std::size_t>(layer)].weight;
}

void Controller::SetLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < LayerCount()) {
        layers[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
    }
}

const StateDef& Controller::StateOf(int layer, int state) const {
    return asset->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

// Seconds one pass takes at speed 1. A blend takes the weighted mean of its clips: 1.0 s at weight
// 0.25 and 0.6 s at 0.75 give 0.7 s. An empty state counts as 1 s, so its normalised time runs in
// seconds. When the weights add up to nearly nothing the first clip's duration stands in, which
// keeps Advance from dividing by a tiny length.
float Controller::StateLength(const StateDef& s, const std::vector<float>& weights) const {
    if (s.motion.kind == MotionKind::None) {
        return 1.0f;
    }
    if (s.motion.kind == MotionKind::Clip) {
        return s.motion.clip->duration;
    }
    float len = 0.0f;
    for (std::size_t i = 0; i < s.motion.children.size() && i < weights.size(); ++i) {
        len += weights[i] * s.motion.children[i].clip->duration;
    }
    return len > 1e-4f ? len : s.motion.children.front().clip->duration;
}

// The state's own rate only: speed 1.5 with a parameter of 0.8 gives 1.2. The controller-wide
// speed is left out because Update has already scaled the step by it.
float Controller::StateSpeed(const StateDef& s) const {
    float v = s.speed;
    if (s.speedParameter >= 0) {
        v *= params[static_cast<std::size_t>(s.speedParameter)].f;
    }
    return v;
}

// The division needs no check for 0, since StartTransition sets inTransition only when the
// duration is above 0.
float Controller::LayerState::TransitionProgress() const {
    return inTransition ? std::clamp(transitionElapsed / transitionDuration, 0.0f, 1.0f) : 0.0f;
}

// Playing::time keeps counting over passes, so 2.3 is 30% into the third pass of a looping state
// and samples at 0.3; a state that does not loop holds its last frame from 1 on.
float Controller::SampleTime(const StateDef& s, const Playing& p) const {
    return StateLoops(s) ? Wrap01(p.time) : std::clamp(p.time, 0.0f, 1.0f);
}

// A blend loops if its first clip does, so looping and non-looping clips should not be mixed in
// one blend.
bool Controller::StateLoops(const StateDef& s) const {
    if (s.motion.kind == MotionKind::None) {
        return true;
    }
    return s.motion.kind == MotionKind::Clip ? s.motion.clip->loop : s.motion.children.front().clip->loop;
}

// Fills `out` with one weight per clip of the motion, or none for an empty state, from the
// parameters as they are now. Advance, StateLength, SampleState and the root motion all rely on
// this order matching motion.children.
void Controller::ComputeWeights(const StateDef& s, std::vector<float>& out) const {
    const MotionDef& m = s.motion;
    switch (m.kind) {
        case MotionKind::None:
            out.clear();
            return;
        case MotionKind::Clip:
            out.assign(1, 1.0f);
            return;
        case MotionKind::Blend1D:
            BlendSpace::Weights1D(m.thresholds, params[static_cast<std::size_t>(m.parameterX)].f, out);
            return;
        case MotionKind::SimpleDirectional2D:
        case MotionKind::FreeformDirectional2D: {
            const glm::vec2 input(params[static_cast<std::size_t>(m.parameterX)].f,
                                  params[static_cast<std::size_t>(m.parameterY)].f);
            if (m.kind == MotionKind::SimpleDirectional2D) {
                BlendSpace::WeightsSimpleDirectional(m.positions, input, out);
            } else {
                BlendSpace::WeightsFreeformDirectional(m.positions, input, out);
            }
            return;
        }
    }
}

// A Playing without a state gives a default info whose `valid` is not set here. normalizedTime is
// not wrapped, so its whole part tells how many passes are done, and `speed` includes the
// controller's own factor.
AnimStateInfo Controller::Info(int layer, const Playing& p, const std::vector<float>& weights) const {
    AnimStateInfo info;
    if (p.state < 0) {
        return info;
    }
    const StateDef& s = StateOf(layer, p.state);
    info.valid = true;
    info.name = s.name;
    info.nameHash = s.nameHash;
    info.tag = s.tag;
    info.tagHash = s.tagHash;
    info.normalizedTime = p.time;
    info.length = StateLength(s, weights);
    info.speed = StateSpeed(s) * speed;
    info.loop = StateLoops(s);
    return info;
}

AnimStateInfo Controller::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) {
        return {};
    }
    const LayerState& L = layers[static_cast<std::size_t>(layer)];
    return Info(layer, L.current, L.currentWeights);
}

// During a transition the outgoing state is still the current one; the state being entered is
// reported here until the transition ends and it becomes current.
AnimStateInfo Controller::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount() || !layers[static_cast<std::size_t>(layer)].inTransition) {
        return {};
    }
    const LayerState& L = layers[static_cast<std::size_t>(layer)];
    return Info(layer, L.next, L.nextWeights);
}

bool Controller::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers[static_cast<std::size_t>(layer)].inTransition;
}

// Switches at once, without a blend. A running transition is dropped first, and both of its states
// get OnStateExit if they had been entered. OnStateEnter for the new state waits for the next
// Update. An unknown state name leaves the layer as it was. On layer 0 a target match ends too, as
// its time window belonged to the old state.
void Controller::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int state = asset->FindState(layer, stateName);
    if (state < 0) {
        spdlog::debug("{}: no state \"{}\" on layer {}", asset->name, stateName, layer);
        return;
    }
    LayerState& L = layers[static_cast<std::size_t>(layer)];
    if (L.inTransition) {
        NotifyExit(layer, L.next);
        L.inTransition = false;
        L.next = Playing();
    }
    NotifyExit(layer, L.current);
    EnterState(layer, L.current, state, normalizedTime);
    ComputeWeights(StateOf(layer, state), L.currentWeights);
    if (layer == 0) {
        match.reset();
    }
}

// prevTime equals time so that the new state has no root motion or events behind it. `fresh` lets
// an event lying exactly on the start time fire, and `notified` records that OnStateEnter is still
// owed.
void Controller::EnterState(int, Playing& p, int state, float normalizedTime) {
    p.state = state;
    p.time = normalizedTime;
    p.prevTime = normalizedTime;
    p.fresh = true;
    p.notified = false;
}

// The weights are chosen by the address of p, so callers must pass L.current or L.next itself; a
// copy of L.next would be reported with the length of the current blend.
void Controller::Notify(int layer, const Playing& p, BehaviourHook hook) {
    auto& list = behaviours[static_cast<std::size_t>(layer)][static_cast<std::size_t>(p.state)];
    if (list.empty()) {
        return;
    }
    const LayerState& L = layers[static_cast<std::size_t>(layer)];
    const AnimStateInfo info = Info(layer, p, &p == &L.next ? L.nextWeights : L.currentWeights);
    // By index up to the count at the start: a handler may attach another behaviour while it runs,
    // which may move the list and is heard from the next notification on.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the handler alive and reachable while it runs, even if the list
        // is reallocated under it.
        const std::shared_ptr<StateBehaviour> b = list[i];
        ((*b).*hook)(*this, info, layer);
    }
}

void Controller::NotifyEnter(int layer, const Playing& p) { Notify(layer, p, &StateBehaviour::OnStateEnter); }

// A state replaced before the next Update, say by two Play calls in a row, never had its
// OnStateEnter, so it gets no OnStateExit either; the two hooks stay paired.
void Controller::NotifyExit(int layer, const Playing& p) {
    if (p.state < 0 || !p.notified) {
        return;
    }
    Notify(layer, p, &StateBehaviour::OnStateExit);
}

void Controller::NotifyUpdate(int layer, const Playing& p) {
    Notify(layer, p, &StateBehaviour::OnStateUpdate);
}

// A negative layer means every layer that has a state of that name, and they all share the one
// handler object. If the state has already been entered, the handler hears updates from now on but
// no OnStateEnter until the next entry. Returns false for a null handler or when no state matched.
bool Controller::AddBehaviour(std::string_view stateName, std::shared_ptr<StateBehaviour> behaviour,
                              int layer) {
    if (!behaviour) {
        return false;
    }
    bool added = false;
    for (int l = 0; l < LayerCount(); ++l) {
        if (layer >= 0 && l != layer) {
            continue;
        }
        const int s = asset->FindState(l, stateName);
        if (s >= 0) {
            behaviours[static_cast<std::size_t>(l)][static_cast<std::size_t>(s)].push_back(behaviour);
            added = true;
        }
    }
    return added;
}

// Weights come first because a blend's length depends on them. The step is divided by the length
// to become normalised: 0.1 s at speed 1.5 in a 0.6 s clip adds 0.25. The old time stays in
// prevTime, and events, exit times, root motion and target matching work on the span between the
// two.
void Controller::Advance(int layer, Playing& p, std::vector<float>& weights, float dt) {
    const StateDef& s = StateOf(layer, p.state);
    ComputeWeights(s, weights);
    const float len = StateLength(s, weights);
    p.prevTime = p.time;
    if (len > 0.0f) {
        p.time += dt * StateSpeed(s) / len;
    }
}

// Fires the events in the span after prevTime up to and including time; a fresh state also
// includes its start, so an event at 0 is heard on entry. A state that stands still or runs
// backwards fires nothing.
void Controller::FireEvents(int layer, const Playing& p, const std::vector<float>& weights) {
    if (!eventCallback || p.time <= p.prevTime) {
        return;
    }
    const StateDef& s = StateOf(layer, p.state);
    const AnimClip* clip = nullptr;
    if (s.motion.kind == MotionKind::None) {
        return;
    }
    if (s.motion.kind == MotionKind::Clip) {
        clip = s.motion.clip.get();
    } else {
        // Only the strongest clip of a blend speaks, so a walk/run blend does not step twice.
        std::size_t best = 0;
        for (std::size_t i = 1; i < weights.size(); ++i) {
            if (weights[i] > weights[best]) {
                best = i;
            }
        }
        clip = s.motion.children[best].clip.get();
    }
    if (clip->events.empty()) {
        return;
    }
    AnimEventSource source{layer, &s.name, &clip->name};
    // The span is copied, so a callback that calls Play does not shift it in the middle of the
    // loop.
    const float prev = p.prevTime;
    const float now = p.time;
    const bool inclusive = p.fresh;
    // One tolerance on both ends, so a time that lands a hair short of an event fires it exactly once.
    constexpr float tol = 1e-6f;
    auto due = [&](float at) {
        return (at > prev + tol || (inclusive && at >= prev - tol)) && at <= now + tol;
    };
    if (!clip->loop) {
        for (const AnimEvent& e : clip->events) {
            if (due(e.time)) {
                eventCallback(e, source);
            }
        }
        return;
    }
    // Event times are relative to a pass, so each pass adds its number. From 0.9 to 1.2 the passes
    // are 0 and 1, and an event at 0.1 is tested as 0.1, which is not due, and as 1.1, which is.
    const int first = static_cast<int>(std::floor(prev));
    const int last = std::min(static_cast<int>(std::floor(now)), first + kMaxLoopsPerUpdate - 1);
    for (int k = first; k <= last; ++k) {
        for (const AnimEvent& e : clip->events) {
            if (due(static_cast<float>(k) + e.time)) {
                eventCallback(e, source);
            }
        }
    }
}

// The conditions are joined by "and"; an empty list holds, which leaves the decision to the exit
// time alone.
bool Controller::ConditionsHold(const TransitionDef& t) const {
    for (const ConditionDef& c : t.conditions) {
        const ParamValue& v = params[static_cast<std::size_t>(c.parameter)];
        const ParamType type = asset->parameters[static_cast<std::size_t>(c.parameter)].type;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v.b;
                break;
            case ConditionMode::IfNot:
                ok = !v.b;
                break;
            case ConditionMode::Greater:
                ok = type == ParamType::Int ? static_cast<float>(v.i) > c.threshold : v.f > c.threshold;
                break;
            case ConditionMode::Less:
                ok = type == ParamType::Int ? static_cast<float>(v.i) < c.threshold : v.f < c.threshold;
                break;
            case ConditionMode::Equals:
                // Compares the integer value with the rounded threshold, so a threshold of 2.6
                // matches 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case ConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Without an exit time the answer is yes and the conditions alone decide. Otherwise the state must
// have played up to exitTime; kTimeEps lets a time of 0.99995 count as 1.
bool Controller::ExitTimeReached(const TransitionDef& t, const Playing& p, bool loops) const {
    if (!t.hasExitTime) {
        return true;
    }
    const float e = t.exitTime;
    const float now = p.time + kTimeEps;
    if (now < e) {
        return false;
    }
    // From 1 up an exit time counts total passes rather than a point in each: 1.5 is reached
    // halfway through the second pass and stays reached.
    if (!loops || e >= 1.0f) {
        return true;
    }
    // A looping state offers its exit point once per pass: from that point to the end of the pass, or
    // in an update that jumped over it across a loop boundary.
    if (now - std::floor(now) >= e) {
        return true;
    }
    // Handles a step that jumped over the point. With e = 0.8, going from 0.7 to 1.1 passed it and
    // counts; going from 0.9 to 1.1 does not, because the point was already on offer in the update
    // before. A jump across two or more boundaries must have passed it.
    const float prev = p.prevTime + kTimeEps;
    return std::floor(now) > std::floor(prev) &&
           (prev - std::floor(prev) < e || std::floor(now) - std::floor(prev) >= 2.0f);
}

void Controller::ConsumeTriggers(const TransitionDef& t) {
    for (const ConditionDef& c : t.conditions) {
        if (asset->parameters[static_cast<std::size_t>(c.parameter)].type == ParamType::Trigger) {
            params[static_cast<std::size_t>(c.parameter)].b = false;
        }
    }
}

// Begins a blend into L.next, or switches at once when the duration is 0 or less. In a blend the
// old state stays in L.current and keeps advancing until Update finishes the transition. On layer
// 0 either way ends a target match.
void Controller::StartTransition(int layer, const TransitionDef& t) {
    LayerState& L = layers[static_cast<std::size_t>(layer)];
    const StateDef& from = StateOf(layer, L.current.state);
    float duration = t.duration;
    if (!t.fixedDuration) {
        // The lower bound keeps a state whose speed is 0 from causing a division by zero.
        const float rate = std::max(std::abs(StateSpeed(from) * speed), 1e-3f);
        duration = t.duration * StateLength(from, L.currentWeights) / rate;
    }
    if (layer == 0) {
        match.reset();
    }
    if (duration <= 0.0f) {
        // The exit hook has to run while L.current still describes the old state; EnterState
        // overwrites it.
        NotifyExit(layer, L.current);
        EnterState(layer, L.current, t.target, t.offset);
        ComputeWeights(StateOf(layer, t.target), L.currentWeights);
        // The flag is set before the hook runs. If the handler calls Play, that clears the flag
        // for the state it enters, and setting it afterwards would lose that state's OnStateEnter.
        L.current.notified = true;
        NotifyEnter(layer, L.current);
        return;
    }
    EnterState(layer, L.next, t.target, t.offset);
    ComputeWeights(StateOf(layer, t.target), L.nextWeights);
    L.inTransition = true;
    L.transitionElapsed = 0.0f;
    L.transitionDuration = duration;
    L.next.notified = true;
    NotifyEnter(layer, L.next);
}

// Takes at most one transition per update. Any-state transitions are tried before those of the
// current state, each list in asset order, and the first whose exit time and conditions both hold
// wins, so the order in the asset is the priority.
void Controller::EvaluateTransitions(int layer) {
    LayerState& L = layers[static_cast<std::size_t>(layer)];
    // Transitions are not interruptible: a running one finishes before any other is considered.
    if (L.inTransition) {
        return;
    }
    const LayerDef& def = asset->layers[static_cast<std::size_t>(layer)];
    const StateDef& current = StateOf(layer, L.current.state);
    const bool loops = StateLoops(current);
    for (const TransitionDef& t : def.anyState) {
        // Without this test an any-state transition on a bool that stays true would start its own
        // target again each time the layer came to rest there.
        if (t.target == L.current.state && !t.canTransitionToSelf) {
            continue;
        }
        if (ExitTimeReached(t, L.current, loops) && ConditionsHold(t)) {
            // Only the transition that is taken uses up its triggers. They are cleared before it
            // starts, so a trigger set again by an OnStateExit or OnStateEnter handler survives.
            ConsumeTriggers(t);
            StartTransition(layer, t);
            return;
        }
    }
    for (const TransitionDef& t : current.transitions) {
        if (ExitTimeReached(t, L.current, loops) && ConditionsHold(t)) {
            ConsumeTriggers(t);
            StartTransition(layer, t);
            return;
        }
    }
}

// One frame of the controller. While it is disabled the clocks stand still and the deltas are
// zeroed, so an owner that applies them every frame does not repeat the last step.
void Controller::Update(float dt) {
    if (!enabled) {
        deltaPosition = glm::vec3(0.0f);
        deltaRotation = kIdentity;
        return;
    }
    // Negative time or controller speed counts as 0; a single state can still run backwards
    // through its own speed.
    const float step = std::max(dt, 0.0f) * std::max(speed, 0.0f);
    for (int l = 0; l < LayerCount(); ++l) {
        LayerState& L = layers[static_cast<std::size_t>(l)];
        // Pays the OnStateEnter owed by Rebind or Play, before the state advances, so the handler
        // sees the start time.
        if (!L.current.notified) {
            L.current.notified = true;
            NotifyEnter(l, L.current);
        }
        Advance(l, L.current, L.currentWeights, step);
        if (L.inTransition) {
            Advance(l, L.next, L.nextWeights, step);
        }
        FireEvents(l, L.current, L.currentWeights);
        L.current.fresh = false;
        if (L.inTransition) {
            FireEvents(l, L.next, L.nextWeights);
            L.next.fresh = false;
            L.transitionElapsed += step;
            if (L.transitionElapsed >= L.transitionDuration) {
                // The exit hook must come before the copy below, which replaces the finished state
                // with the one blended in. The new current state keeps its time and its notified
                // flag, so it is not entered a second time.
                NotifyExit(l, L.current);
                L.current = L.next;
                L.currentWeights = L.nextWeights;
                L.next = Playing();
                L.inTransition = false;
            }
        }
        // Runs after the clocks have moved, so exit times see this step, and after a finished
        // transition is closed, so the next one may start in the same update. A state entered here
        // also gets its first OnStateUpdate right away.
        EvaluateTransitions(l);
        NotifyUpdate(l, L.current);
        if (L.inTransition) {
            NotifyUpdate(l, L.next);
        }
    }
    EvaluateRootMotion();
    EvaluatePose();
    // Curves are written after the transitions were decided, so a condition on a curve parameter
    // sees the value of the previous update.
    EvaluateCurves();
    // The match reads the animated bone positions from these matrices. It has to come before the
    // IK, which converts its world goals with the corrected root; the IK changes the pose, so the
    // matrices are then built again.
    HumanoidRig::ModelMatrices(pose, modelMatrices);
    ApplyTargetMatch();
    ApplyIK();
    HumanoidRig::ModelMatrices(pose, modelMatrices);
    deltaPending = true;
}

// Samples every clip of a blend at the same normalised time, which keeps the steps of a walk and a
// run in phase. An empty state has no clip to sample, so the caller must filter it out, as
// EvaluatePose does.
void Controller::SampleState(const StateDef& s, const Playing& p, const std::vector<float>& weights,
                             Pose& out) const {
    const float t = SampleTime(s, p);
    if (s.motion.kind == MotionKind::Clip) {
        s.motion.clip->Sample(t, out);
        return;
    }
    Pose child;
    bool first = true;
    float total = 0.0f;
    for (std::size_t i = 0; i < s.motion.children.size() && i < weights.size(); ++i) {
        if (weights[i] <= 0.0f) {
            continue;
        }
        s.motion.children[i].clip->Sample(t, child);
        AccumulatePose(out, child, weights[i], first);
        first = false;
        total += weights[i];
    }
    // No clip had a positive weight, so there is nothing to normalise; the first clip alone gives
    // the pose.
    if (first) {
        s.motion.children.front().clip->Sample(t, out);
        return;
    }
    NormalisePose(out, total);
}

// Root motion over the last step, in the root's own space and not yet turned to the world. A state
// that stood still or ran backwards gives none. A blend adds up its clips' motions by weight,
// without normalising, so it relies on the weights adding up to 1.
RootMotionDelta Controller::StateRootMotion(const StateDef& s, const Playing& p,
                                            const std::vector<float>& weights) const {
    RootMotionDelta sum;
    if (p.time <= p.prevTime) {
        return sum;
    }
    auto clipDelta = [&](const AnimClip& clip) {
        RootMotionDelta d;
        if (!clip.HasRootMotion()) {
            return d;
        }
        if (!clip.loop) {
            const float a = std::clamp(p.prevTime, 0.0f, 1.0f);
            const float b = std::clamp(p.time, 0.0f, 1.0f);
            return clip.RootMotion(a, b);
        }
        // Splits the step at the loop boundaries, since a clip knows its motion only within 0..1.
        // From 0.75 to 1.25 it adds the motion of 0.75..1 in pass 0 and of 0..0.25 in pass 1.
        const int first = static_cast<int>(std::floor(p.prevTime));
        const int last = std::min(static_cast<int>(std::floor(p.time)), first + kMaxLoopsPerUpdate);
        for (int k = first; k <= last; ++k) {
            const float a = std::max(p.prevTime, static_cast<float>(k)) - static_cast<float>(k);
            const float b = std::min(p.time, static_cast<float>(k + 1)) - static_cast<float>(k);
            if (b <= a) {
                continue;
            }
            const RootMotionDelta seg = clip.RootMotion(a, b);
            // Each segment's motion is relative to the heading at its start, so it is turned by
            // the yaw gathered before it; otherwise a turning clip would drift off its path at
            // every loop.
            d.position += RotateYaw(seg.position, d.yaw);
            d.yaw += seg.yaw;
        }
        return d;
    };
    if (s.motion.kind == MotionKind::None) {
        return sum;
    }
    if (s.motion.kind == MotionKind::Clip) {
        return clipDelta(*s.motion.clip);
    }
    for (std::size_t i = 0; i < s.motion.children.size() && i < weights.size(); ++i) {
        if (weights[i] <= 0.0f) {
            continue;
        }
        const RootMotionDelta d = clipDelta(*s.motion.children[i].clip);
        sum.position += d.position * weights[i];
        sum.yaw += d.yaw * weights[i];
    }
    return sum;
}

void Controller::EvaluateRootMotion() {
    // Root motion comes from the first layer only: the upper-body layers must not walk the character.
    const LayerState& L = layers.front();
    RootMotionDelta d = StateRootMotion(StateOf(0, L.current.state), L.current, L.currentWeights);
    if (L.inTransition) {
        const float t = L.TransitionProgress();
        const RootMotionDelta n = StateRootMotion(StateOf(0, L.next.state), L.next, L.nextWeights);
        d.position = d.position * (1.0f - t) + n.position * t;
        d.yaw = d.yaw * (1.0f - t) + n.yaw * t;
    }
    // Turned to the world with the root rotation last given to SetRootPose. The yaw delta is
    // applied on the left of the root rotation, as in BoneWorldPosition.
    deltaPosition = rootRotation * d.position;
    deltaRotation = glm::angleAxis(glm::radians(d.yaw), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Starts from the rest pose and lays the layers over it in order, each replacing the bones of its
// mask by its weight. Bones that no layer touches keep their rest pose, and a later layer wins
// where two at full weight share a bone.
void Controller::EvaluatePose() {
    pose = Pose();
    pose.hipsPosition = HumanoidRig::RestOffset(HumanBone::Hips);
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerState& L = layers[static_cast<std::size_t>(l)];
        float lw = l == 0 ? 1.0f : L.weight;
        if (lw <= 0.0f) {
            continue;
        }
        const StateDef& cur = StateOf(l, L.current.state);
        const bool curEmpty = cur.motion.kind == MotionKind::None;
        // Also true outside a transition, so an empty current state with nothing coming in skips
        // the layer, and the branches below sample only states that have clips.
        const bool nextEmpty = !L.inTransition || StateOf(l, L.next.state).motion.kind == MotionKind::None;
        const float t = L.TransitionProgress();
        if (curEmpty && nextEmpty) {
            continue;
        }
        // An empty state blends like a state holding the pose of the layers below it.
        if (curEmpty) {
            // The transition progress becomes part of the layer weight: at layer weight 0.8 and
            // progress 0.25 the incoming state counts 0.2 over the layers below.
            SampleState(StateOf(l, L.next.state), L.next, L.nextWeights, scratch);
            lw *= t;
        } else if (L.inTransition && nextEmpty) {
            SampleState(cur, L.current, L.currentWeights, scratch);
            lw *= 1.0f - t;
        } else {
            SampleState(cur, L.current, L.currentWeights, scratch);
            if (L.inTransition) {
                SampleState(StateOf(l, L.next.state), L.next, L.nextWeights, scratch2);
                for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
                    scratch.rotations[b] = glm::slerp(scratch.rotations[b], scratch2.rotations[b], t);
                }
                scratch.hipsPosition = glm::mix(scratch.hipsPosition, scratch2.hipsPosition, t);
            }
        }
        const BoneMask& mask = asset->layers[static_cast<std::size_t>(l)].mask;
        for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
            if (mask.test(b)) {
                pose.rotations[b] = lw >= 1.0f ? scratch.rotations[b]
                                               : glm::slerp(pose.rotations[b], scratch.rotations[b], lw);
            }
        }
        // The hips' position follows the mask bit of the hips bone, so an upper-body layer leaves
        // the height of the body to the layers below.
        if (mask.test(BoneIndex(HumanBone::Hips))) {
            pose.hipsPosition = glm::mix(pose.hipsPosition, scratch.hipsPosition, lw);
        }
    }
}

// Sums each curve over layers, the two states of a transition and the clips of a blend, and writes
// the result into its float parameter. Layer weights add up here rather than override, and bone
// masks play no part. What SetFloat puts into a curve parameter therefore lasts only until the
// next Update.
void Controller::EvaluateCurves() {
    std::fill(curveSums.begin(), curveSums.end(), 0.0f);
    std::fill(curveHeard.begin(), curveHeard.end(), false);
    for (int l = 0; l < LayerCount(); ++l) {
        const LayerState& L = layers[static_cast<std::size_t>(l)];
        const float lw = l == 0 ? 1.0f : L.weight;
        if (lw <= 0.0f) {
            continue;
        }
        const float t = L.TransitionProgress();
        auto addState = [&](const Playing& p, const std::vector<float>& weights, float ws) {
            if (ws <= 0.0f) {
                return;
            }
            const StateDef& s = StateOf(l, p.state);
            const float at = SampleTime(s, p);
            auto addClip = [&](const std::vector<ClipCurve>& curves, float wc) {
                if (wc <= 0.0f) {
                    return;
                }
                for (const ClipCurve& c : curves) {
                    const auto slot = static_cast<std::size_t>(c.curve);
                    curveHeard[slot] = true;
                    // The three weights multiply: a curve at 1 in the only clip of a state that is
                    // 75% faded in, on a layer of weight 0.5, adds 0.375.
                    curveSums[slot] += lw * ws * wc * c.values->Evaluate(at);
                }
            };
            if (s.motion.kind == MotionKind::Clip) {
                addClip(s.motion.curves, 1.0f);
            } else if (s.motion.kind != MotionKind::None) {
                for (std::size_t i = 0; i < s.motion.children.size() && i < weights.size(); ++i) {
                    addClip(s.motion.children[i].curves, weights[i]);
                }
            }
        };
        addState(L.current, L.currentWeights, 1.0f - t);
        if (L.inTransition) {
            addState(L.next, L.nextWeights, t);
        }
    }
    for (std::size_t c = 0; c < curveParams.size(); ++c) {
        // Game code tests these against 0 ("is a weapon animation busy"), so silence must be an exact 0.
        params[static_cast<std::size_t>(curveParams[c])].f = curveHeard[c] ? curveSums[c] : 0.0f;
    }
}

// To be called once the owner has moved the root by the deltas. It clears deltaPending, so
// BoneWorldPosition stops adding a step that the root pose already contains.
void Controller::SetRootPose(const glm::vec3& position, const glm::quat& rotation) {
    rootPosition = position;
    rootRotation = glm::normalize(rotation);
    deltaPending = false;
}

// Between Update and SetRootPose the stored root is still the old one, so the pending deltas are
// added to match the new pose. The fourth column of a model matrix holds the bone's position.
glm::vec3 Controller::BoneWorldPosition(HumanBone bone) const {
    const glm::vec3 pos = deltaPending ? rootPosition + deltaPosition : rootPosition;
    const glm::quat rot = deltaPending ? deltaRotation * rootRotation : rootRotation;
    return pos + rot * glm::vec3(modelMatrices[BoneIndex(bone)][3]);
}

// Ignored during a transition on layer 0, for an empty window, or once the window is past;
// otherwise it replaces a running match. Times are compared with the unwrapped state time, so a
// window of 0.2 to 0.4 is already over in the second pass of a looping state. The state is stored
// because the window has meaning only for that state.
void Controller::MatchTarget(const glm::vec3& position, const glm::quat& rotation, HumanBone bodyPoint,
                             const MatchTargetWeightMask& weightMask, float startNormTime,
                             float endNormTime) {
    const LayerState& L = layers.front();
    if (L.inTransition || endNormTime <= startNormTime || L.current.time >= endNormTime) {
        return;
    }
    match = Match{position,    glm::normalize(rotation), bodyPoint, weightMask, startNormTime,
                  endNormTime, L.current.state};
}

void Controller::InterruptMatchTarget() { match.reset(); }

// Bends this step's root deltas so that the body point reaches the target at the end of the
// window. The pose itself is not changed; the whole character is shifted and turned.
void Controller::ApplyTargetMatch() {
    if (!match) {
        return;
    }
    const LayerState& L = layers.front();
    if (L.current.state != match->state) {
        match.reset();
        return;
    }
    const float now = L.current.time;
    const float prev = L.current.prevTime;
    if (now < match->start) {
        return;
    }
    // Only the part of the step inside the window counts. For a window of 0.2 to 0.6, a step from
    // 0.3 to 0.4 removes 1/3 of the error, the next 1/2 of what is left, and so on up to all of it
    // at 0.6, so the correction is even.
    const float from = std::max(prev, match->start);
    if (from >= match->end) {
        match.reset();
        return;
    }
    // The share of the remaining error to remove in this step: what is left of the window is spread
    // evenly over it, and the step that reaches the end time removes all of it.
    const float f = std::clamp((std::min(now, match->end) - from) / (match->end - from), 0.0f, 1.0f);
    glm::quat rot = deltaRotation * rootRotation;
    if (match->mask.rotationWeight > 0.0f) {
        // The bone's world rotation is the root's times its model rotation, so the root that puts
        // the bone on target is the target times the inverse of the model rotation. The correction
        // is what leads from this step's root to that one.
        const glm::quat boneModel = HumanoidRig::ModelRotation(pose, match->bodyPoint);
        const glm::quat wanted = glm::normalize(match->rotation * glm::inverse(boneModel));
        const glm::quat correction = glm::normalize(wanted * glm::inverse(rot));
        deltaRotation =
            glm::normalize(glm::slerp(kIdentity, correction, f * match->mask.rotationWeight) * deltaRotation);
        rot = deltaRotation * rootRotation;
    }
    // Measured after the rotation is corrected, because turning the root swings the body point to
    // another place.
    const glm::vec3 body =
        rootPosition + deltaPosition + rot * glm::vec3(modelMatrices[BoneIndex(match->bodyPoint)][3]);
    deltaPosition += (match->position - body) * match->mask.positionXYZWeight * f;
    if (now >= match->end) {
        match.reset();
    }
}

// IK goals and the look-at point are in world space; ApplyIK converts them to root space. A goal
// has no effect until its position or rotation weight is raised above 0.
void Controller::SetIKPosition(AvatarIKGoal goal, const glm::vec3& position) {
    ikGoals[static_cast<std::size_t>(goal)].position = position;
}

void Controller::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ikGoals[static_cast<std::size_t>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Controller::SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation) {
    ikGoals[static_cast<std::size_t>(goal)].rotation = glm::normalize(rotation);
}

void Controller::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ikGoals[static_cast<std::size_t>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Controller::SetLookAtPosition(const glm::vec3& position) { lookAtPosition = position; }

void Controller::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float clampWeight) {
    lookAtWeight = std::clamp(weight, 0.0f, 1.0f);
    lookAtBodyWeight = std::clamp(bodyWeight, 0.0f, 1.0f);
    lookAtHeadWeight = std::clamp(headWeight, 0.0f, 1.0f);
    lookAtClamp = std::clamp(clampWeight, 0.0f, 1.0f);
}

// The callback runs first, so goals it sets take effect in the same update. Goals are converted
// with the root as it will be after the deltas; with the old root, a hand would miss its target by
// one step of movement.
void Controller::ApplyIK() {
    if (ikCallback) {
        ikCallback(*this, 0);
    }
    const glm::vec3 rootPos = rootPosition + deltaPosition;
    const glm::quat rootRot = deltaRotation * rootRotation;
    const glm::quat toRoot = glm::inverse(rootRot);
    auto local = [&](const glm::vec3& world) { return toRoot * (world - rootPos); };

    // Done before the limbs, so that arms and legs are solved on the pose the look-at leaves. The
    // clamp narrows the allowed angle: 0 gives 180 degrees, 0.5 gives 90, and 1 is held at 1
    // degree rather than 0.
    if (lookAtWeight > 0.0f) {
        IKSolver::LookAt(pose, local(lookAtPosition), lookAtWeight, lookAtBodyWeight, lookAtHeadWeight,
                         std::max(180.0f * (1.0f - lookAtClamp), 1.0f));
    }
    for (std::size_t g = 0; g < ikGoals.size(); ++g) {
        IKGoalState& goal = ikGoals[g];
        const auto id = static_cast<AvatarIKGoal>(g);
        const HumanBone end = IKSolver::EndBone(id);
        if (goal.positionWeight > 0.0f) {
            std::optional<glm::vec3> pole;
            if (id == AvatarIKGoal::LeftFoot || id == AvatarIKGoal::RightFoot) {
                // Knees bend forward whatever the clip did.
                const auto knee = static_cast<HumanBone>(HumanoidRig::Parent(end));
                pole = IKSolver::JointPosition(pose, knee) + glm::vec3(0.0f, 0.0f, 1.0f);
            }
            IKSolver::SolveTwoBone(pose, end, local(goal.position), goal.positionWeight, pole);
        }
        // Follows the position solve, which turns the bones above the hand or foot and would carry
        // the end bone away from a rotation set earlier.
        if (goal.rotationWeight > 0.0f) {
            IKSolver::SetModelRotation(pose, end, toRoot * goal.rotation, goal.rotationWeight);
        }
        // Weights last for one update, so whoever wants the IK to hold must set them again each
        // time; a goal that is no longer asked for lets go by itself. Positions and rotations are
        // kept.
        goal.positionWeight = 0.0f;
        goal.rotationWeight = 0.0f;
    }
    lookAtWeight = 0.0f;
}

}  // namespace platform
