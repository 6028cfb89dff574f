#pragma once
// Implemented by a component that sits beside an Animator and wants its hooks: the IK pass (set IK
// goals and look-at for this update) and the root motion of the update (a character capsule takes it
// and moves with collisions; returning false leaves it to the Animator, which moves the transform).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

class Animator;

class AnimatorListener {
public:
    virtual ~AnimatorListener() = default;
    virtual void OnAnimatorIK(Animator& animator, int layer);
    // Root motion in world space; return true when this component applied it.
    virtual bool OnAnimatorMove(Animator& animator, const glm::vec3& deltaPosition,
                                const glm::quat& deltaRotation);
};

}  // namespace platform
