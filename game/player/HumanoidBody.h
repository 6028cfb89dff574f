#pragma once
// The visible body of a character on the procedural humanoid rig: one flat-shaded box per bone (and
// a dark rifle on the weapon socket), made as child objects when the character wakes and placed on
// the Animator's bone matrices after animation every frame. The parts sit on the "HitBox" layer;
// RagdollManager gives them rigid bodies and while the Animator is switched off (a ragdoll) the
// parts are left to physics.
#include <array>

#include <glm/vec3.hpp>

#include "platform/anim/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

class HumanoidBody : public platform::Component {
public:
    // The part objects by bone (null before the body is built).
    platform::GameObject* Part(platform::HumanBone bone) const;
    // Places every part on the current pose now (also done every LateUpdate while animated).
    void FollowPose();
    // Half the size of a bone's box, metres (the rifle for the weapon socket).
    static glm::vec3 PartHalfExtents(platform::HumanBone bone);

    void Awake() override;
    void LateUpdate() override;
    int ExecutionOrder() const override { return -30; }
    void Describe(platform::Fields& f) override;

    bool weapon = true;  // a rifle on the weapon socket
    // sRGB colours of the outfit.
    glm::vec3 shirt{0.333f, 0.376f, 0.247f};     // #55603f olive
    glm::vec3 trousers{0.761f, 0.659f, 0.471f};  // #c2a878 tan
    glm::vec3 vest{0.184f, 0.2f, 0.157f};        // #2f3328 dark vest
    glm::vec3 skin{0.78f, 0.6f, 0.46f};
    glm::vec3 boots{0.16f, 0.15f, 0.13f};
    glm::vec3 gun{0.13f, 0.14f, 0.15f};

private:
    void Build();
    glm::vec3 ColourOf(platform::HumanBone bone) const;

    platform::Ref<platform::Animator> anim_;
    std::array<platform::Ref<platform::GameObject>, platform::kHumanBoneCount> parts_;
    bool built_ = false;
};
