/*
 * Default hooks: no IK work, and root motion left to the Animator.
 */
#include "platform/anim/AnimatorListener.h"

namespace platform {

void AnimatorListener::OnAnimatorIK(Animator&, int) {}

bool AnimatorListener::OnAnimatorMove(Animator&, const glm::vec3&, const glm::quat&) { return false; }

}  // namespace platform
