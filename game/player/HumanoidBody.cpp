#include "game/player/HumanoidBody.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

using platform::HumanBone;

namespace {

// The weapon socket has no drawn part of its own: it carries the rifle, barrel along the hand's
// pointing direction (-Y), the way the aim and fire clips turn the hand.
constexpr glm::vec3 kRifleHalf{0.035f, 0.38f, 0.07f};
constexpr glm::vec3 kRifleCentre{0.0f, -0.16f, 0.03f};

}  // namespace

void HumanoidBody::Awake() {
    anim_ = gameObject().GetComponent<platform::Animator>();
    Build();
}

glm::vec3 HumanoidBody::PartHalfExtents(HumanBone bone) {
    if (bone == HumanBone::WeaponSocket) return kRifleHalf;
    const glm::vec3 half = platform::HumanoidRig::Part(bone).halfExtents;
    // Heads read a little large, as the art style asks.
    return bone == HumanBone::Head ? half * 1.12f : half;
}

glm::vec3 HumanoidBody::ColourOf(HumanBone bone) const {
    switch (bone) {
        case HumanBone::Hips:
        case HumanBone::LeftUpperLeg:
        case HumanBone::LeftLowerLeg:
        case HumanBone::RightUpperLeg:
        case HumanBone::RightLowerLeg:
            return trousers;
        case HumanBone::Chest:
            return vest;
        case HumanBone::Neck:
        case HumanBone::Head:
        case HumanBone::LeftHand:
        case HumanBone::RightHand:
            return skin;
        case HumanBone::LeftFoot:
        case HumanBone::RightFoot:
            return boots;
        case HumanBone::WeaponSocket:
            return gun;
        default:
            return shirt;
    }
}

void HumanoidBody::Build() {
    if (built_) return;
    built_ = true;
    const int hitLayer = platform::Physics::NameToLayer("HitBox");
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        if (bone == HumanBone::WeaponSocket && !weapon) continue;
        const glm::vec3 half = PartHalfExtents(bone);
        platform::GameObject& o = world().Create(platform::HumanoidRig::Name(bone), &transform());
        o.tag = gameObject().tag;
        if (hitLayer >= 0) o.layer = hitLayer;
        auto& r = o.AddComponent<platform::MeshRenderer>();
        r.shape = platform::MeshShape::Box;
        r.size = half * 2.0f;
        r.bevel = std::min({half.x, half.y, half.z}) * 0.3f;
        r.material.baseColour = glm::vec4(ColourOf(bone), 1.0f);
        r.material.flatShading = true;
        parts_[i] = &o;
    }
    FollowPose();
}

platform::GameObject* HumanoidBody::Part(HumanBone bone) const {
    return parts_[platform::BoneIndex(bone)].get();
}

void HumanoidBody::FollowPose() {
    if (!anim_) return;
    const platform::BoneMatrices& m = anim_->BoneWorldMatrices();
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i) {
        platform::GameObject* o = parts_[i].get();
        if (!o) continue;
        const auto bone = static_cast<HumanBone>(i);
        const glm::vec3 centre =
            bone == HumanBone::WeaponSocket ? kRifleCentre : platform::HumanoidRig::Part(bone).centre;
        const glm::mat4& w = m[i];
        const glm::vec3 pos = glm::vec3(w * glm::vec4(centre, 1.0f));
        const glm::mat3 basis(glm::normalize(glm::vec3(w[0])), glm::normalize(glm::vec3(w[1])),
                              glm::normalize(glm::vec3(w[2])));
        o->transform().SetPositionAndRotation(pos, glm::normalize(glm::quat_cast(basis)));
    }
}

void HumanoidBody::LateUpdate() {
    // With the Animator off (a ragdoll) the parts belong to physics.
    if (anim_ && anim_->isActiveAndEnabled()) FollowPose();
}

void HumanoidBody::Describe(platform::Fields& f) {
    f.Field("weapon", weapon, {.doc = "a rifle on the weapon socket"});
    f.Field("shirt", shirt);
    f.Field("trousers", trousers);
    f.Field("vest", vest);
    f.Field("skin", skin);
    f.Field("boots", boots);
    f.Field("gun", gun);
}
