#pragma once
// The animation component of a character object: it holds the controller made from the asset named in
// data ("controller": "Player" for data/anim/Player.json) and is what game code talks to — parameters,
// state queries, target matching, IK goals, playback speed. AnimSystem updates it once per frame after
// the game's Update; its events reach the object's components as messages by name, and its root motion
// goes to an AnimatorListener that takes it (the character capsule) or else moves the transform.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/Controller.h"
#include "platform/core/Component.h"

namespace platform {

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::string controller) : controllerName(std::move(controller)) {}

    std::string controllerName;   // data/anim/<name>.json; set from data or before the object wakes
    bool applyRootMotion = true;  // move the object by the clips' root motion
    bool unscaledTime = false;    // advance on real time (menus that animate while the game is paused)

    void Describe(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Replaces the controller (parameters and states start over). False for a null asset.
    bool SetController(std::shared_ptr<const ControllerAsset> asset);
    bool HasController() const { return controller_ != nullptr; }
    // Null when no asset could be loaded (the failure was logged once).
    Controller* controller() { return controller_.get(); }
    const Controller* controller() const { return controller_.get(); }

    // Parameters and queries: no-ops and zero answers without a controller.
    void SetFloat(std::string_view name, float value);
    void SetFloat(std::string_view name, float value, float dampTime, float dt);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    AnimStateInfo GetCurrentStateInfo(int layer) const;
    AnimStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    void MatchTarget(const glm::vec3& position, const glm::quat& rotation, HumanBone bodyPoint,
                     const MatchTargetWeightMask& mask, float startNormTime, float endNormTime);
    bool IsMatchingTarget() const;

    // Playback rate of the whole character, >= 0.
    float speed() const;
    void SetSpeed(float speed);

    // World matrices of the bones: the last evaluated pose placed at the object's current position
    // and rotation (the renderer draws one part per bone).
    const BoneMatrices& BoneWorldMatrices();
    glm::vec3 BoneWorldPosition(HumanBone bone);

    // One update: called by AnimSystem with the frame's scaled and unscaled time.
    void Evaluate(float dt, float unscaledDt);

private:
    std::unique_ptr<Controller> controller_;
    BoneMatrices boneWorld_{};
    bool loadFailed_ = false;

    void LoadNamedController();
};

}  // namespace platform
