#pragma once
// The hand inverse kinematics of a character: during the Animator's IK pass, while ikActive is set,
// it turns the head towards lookObj (weight 0.3) and pins each hand whose target is set onto that
// target's position and rotation (weight 1); cleared, or once the character's Health is dead, it
// leaves the clips' hands and head alone. The weapon control sets the targets every frame from the
// weapon in hand.
#include "platform/anim/AnimatorListener.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Transform;
}
class Health;

class IKControl : public platform::Component, public platform::AnimatorListener {
public:
    void OnAnimatorIK(platform::Animator& animator, int layer) override;
    void Describe(platform::Fields& f) override;

    bool ikActive = false;
    platform::Ref<platform::Transform> rightHandObj;
    platform::Ref<platform::Transform> leftHandObj;
    platform::Ref<platform::Transform> lookObj;
    float lookWeight = 0.3f;  // 0..1, share of the head turn towards lookObj
    // The hands also take their targets' rotation. The weapon control clears it at the hip, where the
    // clips hold no grip and a pinned wrist would be bent past what the body's joints allow.
    bool pinRotation = true;

private:
    platform::Ref<Health> health_;
};
