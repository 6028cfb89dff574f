#include "game/weapons/IKControl.h"

#include "game/player/Health.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Fields.h"

namespace {

// The IK pass runs inside the animation step, before that step's root motion reaches the body: a
// target read now sits where the body was, so it is carried along with the body's move of this step.
glm::vec3 CarriedWithBody(const glm::vec3& world, const platform::Transform& body,
                          const platform::Controller& c) {
    return body.position() + c.DeltaPosition() + c.DeltaRotation() * (world - body.position());
}

}  // namespace

void IKControl::OnAnimatorIK(platform::Animator& animator, int) {
    platform::Controller* c = animator.controller();
    if (!c) return;
    using platform::AvatarIKGoal;
    // A dead character's hands let go at once, whatever the weapon code set: the ragdoll takes the
    // body from this pose.
    if (!health_) health_ = gameObject().GetComponent<Health>();
    const bool dead = health_ && !health_->alive;
    if (!ikActive || dead) {
        c->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
        c->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
        c->SetLookAtWeight(0);
        return;
    }
    const platform::Transform& body = transform();
    if (platform::Transform* look = lookObj.get()) {
        c->SetLookAtWeight(lookWeight);
        c->SetLookAtPosition(CarriedWithBody(look->position(), body, *c));
    }
    auto pin = [&](AvatarIKGoal goal, platform::Transform* target) {
        if (!target) return;
        c->SetIKPositionWeight(goal, 1);
        c->SetIKRotationWeight(goal, pinRotation ? 1.0f : 0.0f);
        c->SetIKPosition(goal, CarriedWithBody(target->position(), body, *c));
        c->SetIKRotation(goal, c->DeltaRotation() * target->rotation());
    };
    pin(AvatarIKGoal::RightHand, rightHandObj.get());
    pin(AvatarIKGoal::LeftHand, leftHandObj.get());
}

void IKControl::Describe(platform::Fields& f) {
    f.Field("ikActive", ikActive);
    f.Field("rightHandObj", rightHandObj);
    f.Field("leftHandObj", leftHandObj);
    f.Field("lookObj", lookObj);
    f.Field("pinRotation", pinRotation, {.doc = "hands also take their targets' rotation"});
    f.Field("lookWeight", lookWeight, {.min = 0, .max = 1, .doc = "share of the head turn towards lookObj"});
}
