#pragma once
// The world's animation system: advances every active, enabled Animator once per frame in the
// animation slot of the frame (after Update, routines and delayed calls, before LateUpdate), in the
// order they were enabled. The program adds it to the world; animators register themselves.

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"

namespace platform {

class Animator;

class AnimSystem : public System {
public:
    void OnAnimate(float dt) override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    std::size_t AnimatorCount() const;

private:
    std::vector<Ref<Animator>> animators;
};

}  // namespace platform
