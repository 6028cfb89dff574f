#include "game/player/RagdollManager.h"

#include <algorithm>

#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

void RagdollManager::Start() {
    health_ = gameObject().GetComponent<Health>();
    anim_ = gameObject().GetComponent<platform::Animator>();
    if (!anim_) anim_ = gameObject().GetComponentInChildren<platform::Animator>(true);
    if (auto* body = gameObject().GetComponent<HumanoidBody>()) GiveBodies(*body);
    BoneRig.clear();
    for (platform::Rigidbody* b : gameObject().GetComponentsInChildren<platform::Rigidbody>(true))
        BoneRig.emplace_back(b);
}

namespace {

using platform::HumanBone;

// How each part hangs on its parent: the limits are measured from the rig's rest pose (standing, arms
// down), in the part's own frame (+X right, +Y up the body, +Z forward), so a body that dies mid-stride
// still folds the way a person does.
struct LimbJoint {
    HumanBone bone;
    bool hinge;
    float a, b;  // hinge: min and max degrees about +X; ball joint: swing and twist limits
};
// clang-format off
constexpr LimbJoint kJoints[] = {
    {HumanBone::Spine,         false, 30,   20},
    {HumanBone::Chest,         false, 25,   20},
    {HumanBone::Neck,          false, 30,   30},
    {HumanBone::Head,          false, 35,   40},
    {HumanBone::LeftUpperArm,  false, 85,   40},
    {HumanBone::RightUpperArm, false, 85,   40},
    {HumanBone::LeftLowerArm,  true,  -140, 0},    // elbows bend forward
    {HumanBone::RightLowerArm, true,  -140, 0},
    {HumanBone::LeftHand,      false, 40,   20},
    {HumanBone::RightHand,     false, 40,   20},
    {HumanBone::LeftUpperLeg,  false, 60,   20},
    {HumanBone::RightUpperLeg, false, 60,   20},
    {HumanBone::LeftLowerLeg,  true,  0,    130},  // knees bend back
    {HumanBone::RightLowerLeg, true,  0,    130},
    {HumanBone::LeftFoot,      true,  -20,  45},   // toes point down further than up
    {HumanBone::RightFoot,     true,  -20,  45},
};
// clang-format on

}  // namespace

void RagdollManager::GiveBodies(HumanoidBody& body) {
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        platform::GameObject* part = body.Part(bone);
        if (!part || bone == HumanBone::WeaponSocket || part->GetComponent<platform::Rigidbody>()) continue;
        const glm::vec3 half = HumanoidBody::PartHalfExtents(bone);
        auto& rb = part->AddComponent<platform::Rigidbody>();
        rb.SetKinematic(true);
        // About the density of a body: 1000 kg per cubic metre of box. Not lighter than 2 kg: a chain
        // through a feather-light neck or hand would let its joints stretch.
        rb.SetMass(std::max(2.0f, 8000.0f * half.x * half.y * half.z));
        rb.SetDrag(0.2f);
        rb.SetAngularDrag(2.0f);
        auto& box = part->AddComponent<platform::BoxCollider>();
        box.SetSize(half * 2.0f);
        box.SetEnabled(false);
    }
    // The joints sit where the rig's bones meet: a part's box is centred away from its bone's origin.
    for (const LimbJoint& limb : kJoints) {
        platform::GameObject* part = body.Part(limb.bone);
        const auto parentBone = static_cast<HumanBone>(platform::HumanoidRig::Parent(limb.bone));
        platform::GameObject* parent = body.Part(parentBone);
        if (!part || !parent || part->GetComponent<platform::Joint>()) continue;
        auto* parentBody = parent->GetComponent<platform::Rigidbody>();
        if (!parentBody) continue;
        platform::Joint* joint;
        if (limb.hinge) {
            auto& h = part->AddComponent<platform::HingeJoint>();
            h.minAngle = limb.a;
            h.maxAngle = limb.b;
            joint = &h;
        } else {
            auto& c = part->AddComponent<platform::CharacterJoint>();
            c.swingLimit = limb.a;
            c.twistLimit = limb.b;
            joint = &c;
        }
        joint->connectedBody = parentBody;
        joint->anchor = -platform::HumanoidRig::Part(limb.bone).centre;
        joint->axis = limb.hinge ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        joint->autoConfigure = false;
        joint->connectedAnchor =
            platform::HumanoidRig::RestOffset(limb.bone) - platform::HumanoidRig::Part(parentBone).centre;
    }
}

void RagdollManager::Apply(bool ragdoll) {
    if (applied_ && ragdoll == ragdoll_) return;
    applied_ = true;
    ragdoll_ = ragdoll;
    if (anim_ && anim_->enabled() == ragdoll) anim_->SetEnabled(!ragdoll);
    platform::Rigidbody* own = gameObject().GetComponent<platform::Rigidbody>();
    for (auto& ref : BoneRig) {
        platform::Rigidbody* b = ref.get();
        if (!b || b == own) continue;
        b->SetKinematic(!ragdoll);
        for (platform::Collider* c : b->gameObject().GetComponents<platform::Collider>())
            if (c->enabled() != ragdoll) c->SetEnabled(ragdoll);
        if (ragdoll) {
            b->SetVelocity(glm::vec3(0));
            b->SetAngularVelocity(glm::vec3(0));
        }
    }
    // Every part is dynamic and in the world now: join them before the next step pulls them apart
    // (a kinematic part lets go of its joint by itself).
    if (ragdoll)
        for (platform::Joint* j : gameObject().GetComponentsInChildren<platform::Joint>(true)) j->Reconnect();
}

void RagdollManager::Update() {
    if (!Ragdoll || !health_) return;
    diedBeforeAnimation_ = !health_->alive;
    if (health_->alive) Apply(false);
}

void RagdollManager::LateUpdate() {
    // The body falls from a pose the animation made while the character was dead: hand IK is off in
    // it, so no hand is still pinned to a gun in a grip the limp joints would have to fight out of.
    // A death after this frame's animation falls from the next frame's pose.
    if (!Ragdoll || !health_) return;
    if (diedBeforeAnimation_ && !health_->alive) Apply(true);
}

void RagdollManager::Describe(platform::Fields& f) {
    f.Field("Ragdoll", Ragdoll, {.doc = "become a ragdoll on death"});
}
