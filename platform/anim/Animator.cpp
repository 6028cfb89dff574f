/*
 * Connects a character object to its controller: passes the object's pose in, advances the
 * controller and applies the resulting root motion back to the object. The controller is loaded by
 * name on waking, or at a later evaluation if the name was set afterwards, and enabling the
 * component registers it for evaluation each frame. Events and IK passes come back through
 * callbacks installed with each controller. Parameter and playback calls are forwarded; those made
 * before a controller exists are lost, not queued.
 */
#include "platform/anim/Animator.h"

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/AnimAssets.h"
#include "platform/anim/AnimSystem.h"
#include "platform/anim/AnimatorListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/CharacterController.h"

namespace platform {
namespace {

// An event without an argument is sent as an empty message (monostate).
MessageArg ToMessage(const AnimEvent& e) {
    switch (e.argKind) {
        case AnimEventArg::Float:
            return e.floatValue;
        case AnimEventArg::Int:
            return e.intValue;
        case AnimEventArg::String:
            return e.stringValue;
        case AnimEventArg::None:
            break;
    }
    return std::monostate{};
}

}  // namespace

void Animator::Describe(Fields& f) {
    f.Field("controller", controllerName, {.doc = "controller asset in data/anim", .assetFolder = "anim"});
    f.Field("applyRootMotion", applyRootMotion, {.doc = "move the object by the clips' root motion"});
    f.Field("unscaledTime", unscaledTime, {.doc = "advance on real time, also while the game is paused"});
}

void Animator::Awake() { LoadNamedController(); }

// An existing controller wins over the name. The failure flag matters because Evaluate calls this
// each time: without it a bad name would be loaded and logged every frame. Once set it is not
// cleared, but SetController still works.
void Animator::LoadNamedController() {
    if (controller_ || controllerName.empty() || loadFailed_) {
        return;
    }
    std::string error;
    auto asset = AnimAssets::Controller(controllerName, error);
    if (!asset) {
        spdlog::error("{}: animator has no controller: {}", gameObject().name, error);
        loadFailed_ = true;
        return;
    }
    SetController(std::move(asset));
}

// Registration appends, so an animator that is disabled and enabled again is evaluated after those
// that stayed enabled.
void Animator::OnEnable() {
    if (AnimSystem* system = world().GetSystem<AnimSystem>()) {
        system->Register(*this);
    } else {
        spdlog::debug("{}: no AnimSystem in this world; the animator will not advance", gameObject().name);
    }
}

void Animator::OnDisable() {
    if (AnimSystem* system = world().GetSystem<AnimSystem>()) {
        system->Unregister(*this);
    }
}

bool Animator::SetController(std::shared_ptr<const ControllerAsset> asset) {
    if (!asset) {
        return false;
    }
    // Playback speed lives in the controller, so it is carried over to the new one; a first
    // controller starts at 1.
    const float keepSpeed = controller_ ? controller_->speed : 1.0f;
    // The callbacks set below capture `this`; the controller is owned by this component alone and
    // goes with it.
    controller_ = std::make_unique<Controller>(std::move(asset));
    controller_->speed = keepSpeed;
    // Events reach every component of this object that handles the name, in component order; an
    // object with none ignores them.
    controller_->SetEventCallback([this](const AnimEvent& e, const AnimEventSource&) {
        gameObject().SendMessage(e.name, ToMessage(e));
    });
    controller_->SetIKCallback([this](Controller&, int layer) {
        for (AnimatorListener* l : gameObject().GetComponents<AnimatorListener>()) {
            l->OnAnimatorIK(*this, layer);
        }
    });
    // Gives the new controller the object's place at once, before its first update.
    controller_->SetRootPose(transform().position(), transform().rotation());
    return true;
}

void Animator::Evaluate(float dt, float unscaledDt) {
    // A name set after the component woke (code that adds it, then names it) still loads.
    LoadNamedController();
    if (!controller_) {
        return;
    }
    Transform& t = transform();
    // Game code may have moved the object since the last update, so the controller's root is
    // refreshed first.
    controller_->SetRootPose(t.position(), t.rotation());
    controller_->Update(unscaledTime ? unscaledDt : dt);
    // With root motion off the deltas are dropped, and listeners are not told of them.
    if (!applyRootMotion) {
        return;
    }
    const glm::vec3 dp = controller_->DeltaPosition();
    const glm::quat dr = controller_->DeltaRotation();
    // An exact comparison: when the clips produced no motion, neither the listeners nor the
    // capsule are called.
    if (dp == glm::vec3(0.0f) && dr == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        return;
    }
    // Listeners are asked in turn and the first to return true ends the update: later ones are not
    // asked and the object is not moved again here. The pose is read back from the transform,
    // since the listener may have applied only part of the motion.
    for (AnimatorListener* l : gameObject().GetComponents<AnimatorListener>()) {
        if (l->OnAnimatorMove(*this, dp, dr)) {
            controller_->SetRootPose(t.position(), t.rotation());
            return;
        }
    }
    // A walker with an enabled character capsule moves through it, so walls and steps hold it;
    // anything else is moved directly.
    CharacterController* capsule = gameObject().GetComponent<CharacterController>();
    if (capsule && capsule->isActiveAndEnabled()) {
        // The capsule is given only the translation, so the turn is set separately. The delta
        // multiplies from the left because it is in world space, and normalising keeps rounding
        // errors from building up over many frames.
        capsule->Move(dp);
        t.SetRotation(glm::normalize(dr * t.rotation()));
    } else {
        t.SetPositionAndRotation(t.position() + dp, glm::normalize(dr * t.rotation()));
    }
    // Uses where the object ended up, not where it was asked to go: a capsule held by a wall may
    // have covered 0.1 m of a requested 0.3 m.
    controller_->SetRootPose(t.position(), t.rotation());
}

// Rebuilds the matrices on each call into one member array, so a reference kept from an earlier
// call shows the new values.
const BoneMatrices& Animator::BoneWorldMatrices() {
    const Transform& t = transform();
    // Built from position and rotation only; the object's scale does not reach the bones.
    const glm::mat4 root = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    if (controller_) {
        const BoneMatrices& model = controller_->ModelMatrices();
        for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
            boneWorld_[i] = root * model[i];
        }
    } else {
        // Without a controller the bones still get valid matrices, from the rest pose with the
        // hips at standing height.
        Pose rest;
        rest.hipsPosition = HumanoidRig::RestOffset(HumanBone::Hips);
        HumanoidRig::WorldMatrices(rest, root, boneWorld_);
    }
    return boneWorld_;
}

// The fourth column of a bone's matrix is its origin in the world. Each call rebuilds all the
// bones, so fetch the matrices once when several positions are needed.
glm::vec3 Animator::BoneWorldPosition(HumanBone bone) {
    return glm::vec3(BoneWorldMatrices()[BoneIndex(bone)][3]);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (controller_) {
        controller_->SetFloat(name, value);
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float dt) {
    if (controller_) {
        controller_->SetFloat(name, value, dampTime, dt);
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    if (controller_) {
        controller_->SetInteger(name, value);
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (controller_) {
        controller_->SetBool(name, value);
    }
}

void Animator::SetTrigger(std::string_view name) {
    if (controller_) {
        controller_->SetTrigger(name);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (controller_) {
        controller_->ResetTrigger(name);
    }
}

float Animator::GetFloat(std::string_view name) const {
    return controller_ ? controller_->GetFloat(name) : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    return controller_ ? controller_->GetInteger(name) : 0;
}

bool Animator::GetBool(std::string_view name) const { return controller_ && controller_->GetBool(name); }

AnimStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return controller_ ? controller_->GetCurrentStateInfo(layer) : AnimStateInfo{};
}

AnimStateInfo Animator::GetNextStateInfo(int layer) const {
    return controller_ ? controller_->GetNextStateInfo(layer) : AnimStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return controller_ && controller_->IsInTransition(layer); }

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (controller_) {
        controller_->Play(state, layer, normalizedTime);
    }
}

void Animator::MatchTarget(const glm::vec3& position, const glm::quat& rotation, HumanBone bodyPoint,
                           const MatchTargetWeightMask& mask, float startNormTime, float endNormTime) {
    if (controller_) {
        controller_->MatchTarget(position, rotation, bodyPoint, mask, startNormTime, endNormTime);
    }
}

bool Animator::IsMatchingTarget() const { return controller_ && controller_->IsMatchingTarget(); }

// Answers 1 without a controller, the same rate a first controller is given.
float Animator::speed() const { return controller_ ? controller_->speed : 1.0f; }

// Negative rates are raised to 0, so -0.5 is stored as 0. Without a controller the value is
// dropped and speed() stays at 1.
void Animator::SetSpeed(float s) {
    if (controller_) {
        controller_->speed = std::max(s, 0.0f);
    }
}

}  // namespace platform
