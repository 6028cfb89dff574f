#pragma once
// Reshapes the character capsule while a parkour move plays (the clip's curves "ColY", "ColH") and
// switches it off while the clip's "ColOff" is up; otherwise the capsule has its standing shape.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class CharacterController;
}  // namespace platform

class CharacterHieght : public platform::Component {
public:
    void Awake() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::CharacterController> ControllerC;
    glm::vec3 ColliderCentre{0, 0.9f, 0};  // metres, standing capsule centre above the feet
    float ColliderHieght = 1.76f;          // metres, standing capsule height
};
