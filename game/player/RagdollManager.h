#pragma once
// Turns a dead character into a ragdoll: while its Health is alive the Animator drives the body and
// every rigid body under the character (the body parts) is kinematic with its collider off; once
// dead the Animator stops and the parts fall under physics with their colliders on. Respawning
// hands the body back to the Animator. A procedural body (HumanoidBody) without rigid bodies gets a
// box body per part at start, each part jointed to its parent part with limits a person's joints
// have, so the body folds and comes to rest instead of falling apart.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class Rigidbody;
}  // namespace platform
class Health;
class HumanoidBody;

class RagdollManager : public platform::Component {
public:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // After Health has decided `alive` this frame; the body goes limp after the animation step.
    int ExecutionOrder() const override { return 5; }
    void Describe(platform::Fields& f) override;

    bool Ragdoll = true;  // the feature is on
    std::vector<platform::Ref<platform::Rigidbody>> BoneRig;
    bool isRagdoll() const { return ragdoll_; }

private:
    void Apply(bool ragdoll);
    void GiveBodies(HumanoidBody& body);

    platform::Ref<Health> health_;
    platform::Ref<platform::Animator> anim_;
    bool ragdoll_ = false;
    bool diedBeforeAnimation_ = false;  // dead when this frame's animation ran
    bool applied_ = false;
};
