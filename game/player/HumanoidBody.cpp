#include "game/player/HumanoidBody.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>

#include <spdlog/spdlog.h>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

using platform::HumanBone;

namespace {

// The weapon socket has no drawn part of its own: it carries the rifle, barrel along the hand's
// pointing direction (-Y), the way the aim and fire clips turn the hand.
constexpr glm::vec3 kRifleHalf{0.035f, 0.38f, 0.07f};
constexpr glm::vec3 kRifleCentre{0.0f, -0.16f, 0.03f};

// One box of a headgear, in the head part's frame (+X right, +Y up, +Z the face), about the centre of
// the head's box (half extents about 0.123 x 0.14 x 0.134).
struct GearBox {
    glm::vec3 centre;
    glm::vec3 size;
    float shade;  // times the headgear colour
};
// clang-format off
constexpr GearBox kCap[] = {
    {{0, 0.15f, -0.005f}, {0.27f, 0.07f, 0.29f}, 1.0f},   // crown
    {{0, 0.125f, 0.19f}, {0.22f, 0.02f, 0.13f}, 0.85f},   // peak, over the face
};
constexpr GearBox kBeanie[] = {
    {{0, 0.135f, -0.005f}, {0.262f, 0.13f, 0.282f}, 1.0f},  // hugs the crown
    {{0, 0.075f, -0.005f}, {0.268f, 0.05f, 0.288f}, 0.8f},  // folded brim over the ears
    {{0, 0.205f, -0.005f}, {0.2f, 0.03f, 0.22f}, 1.0f},     // the rounded top
};
constexpr GearBox kBandana[] = {
    {{0, -0.06f, 0.005f}, {0.265f, 0.1f, 0.285f}, 1.0f},  // over nose and mouth, round the head
    {{0, -0.12f, 0.13f}, {0.2f, 0.05f, 0.04f}, 1.0f},     // the point hanging under the chin
};
constexpr GearBox kHood[] = {
    {{0, 0.16f, -0.01f}, {0.29f, 0.05f, 0.30f}, 1.0f},    // top
    {{0, 0.0f, -0.15f}, {0.29f, 0.32f, 0.06f}, 1.0f},     // back
    {{-0.14f, 0.01f, -0.02f}, {0.03f, 0.3f, 0.27f}, 0.9f},  // sides
    {{0.14f, 0.01f, -0.02f}, {0.03f, 0.3f, 0.27f}, 0.9f},
};
// clang-format on

}  // namespace

namespace {

std::span<const GearBox> BoxesOf(HumanoidBody::Headgear gear) {
    switch (gear) {
        case HumanoidBody::Headgear::Cap:
            return kCap;
        case HumanoidBody::Headgear::Beanie:
            return kBeanie;
        case HumanoidBody::Headgear::Bandana:
            return kBandana;
        case HumanoidBody::Headgear::Hood:
            return kHood;
        case HumanoidBody::Headgear::None:
            break;
    }
    return {};
}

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
        if (bone == HumanBone::Head) BuildHeadgear(o);
    }
    BuildHeldWeapon();
    FollowPose();
}

void HumanoidBody::BuildHeldWeapon() {
    if (heldWeapon.empty()) return;
    platform::DataErrors errors;
    platform::GameObject* gun =
        platform::SceneLoader::InstantiateTemplate(world(), heldWeapon, &transform(), errors);
    for (const auto& e : errors) spdlog::error("{}: held weapon: {}", gameObject().name, e.ToString());
    if (!gun) return;
    gun->tag = gameObject().tag;
    held_ = gun;
}

void HumanoidBody::BuildHeadgear(platform::GameObject& head) {
    const std::span<const GearBox> boxes = BoxesOf(headgear);
    if (boxes.empty()) return;
    // Drawn only: the head's own box takes the shots, so a cap cannot make a head shot miss or hit.
    platform::GameObject& gear = world().Create("Headgear", &head.transform());
    gear.tag = gameObject().tag;
    gear.layer = head.layer;
    for (const GearBox& b : boxes) {
        platform::GameObject& o = world().Create("HeadgearPart", &gear.transform());
        o.tag = gear.tag;
        o.layer = head.layer;
        o.transform().SetLocalPosition(b.centre);
        auto& r = o.AddComponent<platform::MeshRenderer>();
        r.shape = platform::MeshShape::Box;
        r.size = b.size;
        r.bevel = std::min({b.size.x, b.size.y, b.size.z}) * 0.15f;
        r.material.baseColour = glm::vec4(headgearColour * b.shade, 1.0f);
        r.material.flatShading = true;
    }
    headgear_ = &gear;
}

platform::GameObject* HumanoidBody::Part(HumanBone bone) const {
    return parts_[platform::BoneIndex(bone)].get();
}

void HumanoidBody::SetPartColour(HumanBone bone, const glm::vec3& colour) {
    if (platform::GameObject* o = Part(bone))
        if (auto* r = o->GetComponent<platform::MeshRenderer>())
            r->material.baseColour = glm::vec4(colour, 1.0f);
}

void HumanoidBody::SetHeadgear(Headgear gear, const glm::vec3& colour) {
    if (platform::GameObject* old = headgear_.get()) {
        // Hidden at once: the destroy lands at the frame's end.
        old->SetActive(false);
        world().Destroy(*old);
    }
    headgear_ = {};
    headgear = gear;
    headgearColour = colour;
    if (platform::GameObject* head = Part(HumanBone::Head)) BuildHeadgear(*head);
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
    PlaceHand(m[platform::BoneIndex(HumanBone::WeaponSocket)]);
}

void HumanoidBody::PlaceHand(const glm::mat4& socket) {
    platform::GameObject* held = held_.get();
    if (!held) return;
    platform::Transform* h = &held->transform();
    const glm::mat3 basis(glm::normalize(glm::vec3(socket[0])), glm::normalize(glm::vec3(socket[1])),
                          glm::normalize(glm::vec3(socket[2])));
    // The socket points along its -Y; a gun's barrel is its +Z.
    const glm::quat rotation =
        glm::normalize(glm::quat_cast(basis) * platform::math::Euler(90.0f, 0.0f, 0.0f));
    h->SetPositionAndRotation(glm::vec3(socket[3]), rotation);
    if (platform::GameObject* part = Part(HumanBone::RightHand)) {
        const glm::quat inv = glm::inverse(part->transform().rotation());
        handOffset_ = inv * (h->position() - part->transform().position());
        handTurn_ = inv * rotation;
    }
}

void HumanoidBody::LateUpdate() {
    // With the Animator off (a ragdoll) the parts belong to physics.
    if (anim_ && anim_->isActiveAndEnabled()) {
        FollowPose();
        return;
    }
    // Ragdolled: the held gun stays in the falling hand.
    platform::GameObject* part = Part(HumanBone::RightHand);
    platform::GameObject* held = held_.get();
    if (!held || !part) return;
    const glm::quat r = part->transform().rotation();
    held->transform().SetPositionAndRotation(part->transform().position() + r * handOffset_,
                                             glm::normalize(r * handTurn_));
}

void HumanoidBody::Describe(platform::Fields& f) {
    f.Field("weapon", weapon, {.doc = "a rifle on the weapon socket"});
    f.Field("shirt", shirt);
    f.Field("trousers", trousers);
    f.Field("vest", vest);
    f.Field("skin", skin);
    f.Field("boots", boots);
    f.Field("gun", gun);
    f.Field("heldWeapon", heldWeapon,
            {.doc = "weapon template held in the right hand", .assetFolder = "templates"});
    f.Field("headgear", headgear, {.doc = "None, Cap, Beanie, Bandana or Hood"});
    f.Field("headgearColour", headgearColour);
}
