#pragma once
// Copies the enemy brain's outputs into its model's animation parameters every frame. The walk turn
// and the aim yaw are crossed on purpose: "Angle" carries the brain's Turn and "Turn" its Angle, as
// the enemy controllers expect. Values that are not finite reach the animator as 0.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}
class TDKAI_Brain;

class AIAnimStates : public platform::Component {
public:
    void Start() override;
    void Update() override;
    // After the brain has worked out this frame's values.
    int ExecutionOrder() const override { return 10; }
    void Describe(platform::Fields& f) override;

    platform::Ref<TDKAI_Brain> UserIP_Script;

    static constexpr float kDamp = 0.1f;  // seconds

private:
    platform::Ref<platform::Animator> anim;
};
