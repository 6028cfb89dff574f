/*
 * Holds a list of animators that enabling appends to and disabling removes from, and walks it once
 * per frame. References to destroyed animators test false; they are skipped, then swept out after
 * the walk.
 */
#include "platform/anim/AnimSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace platform {

void AnimSystem::OnAnimate(float dt) {
    const float unscaled = world().time().unscaledDeltaTime;
    // A copy: an animation event may enable, disable or create animators while we iterate.
    const std::vector<Ref<Animator>> current = animators;
    // One disabled earlier in this walk is still in the copy, hence the check below; one enabled
    // during it waits for the next frame.
    for (const Ref<Animator>& ref : current) {
        Animator* a = ref.get();
        if (a != nullptr && a->isActiveAndEnabled()) {
            a->Evaluate(dt, unscaled);
        }
    }
    std::erase_if(animators, [](const Ref<Animator>& r) { return !r; });
}

// Registering twice keeps the first place in the order.
void AnimSystem::Register(Animator& animator) {
    for (const Ref<Animator>& r : animators) {
        if (r.get() == &animator) {
            return;
        }
    }
    animators.emplace_back(&animator);
}

void AnimSystem::Unregister(Animator& animator) {
    std::erase_if(animators, [&](const Ref<Animator>& r) { return !r || r.get() == &animator; });
}

std::size_t AnimSystem::AnimatorCount() const {
    return static_cast<std::size_t>(std::count_if(
        animators.begin(), animators.end(), [](const Ref<Animator>& r) { return static_cast<bool>(r); }));
}

}  // namespace platform
