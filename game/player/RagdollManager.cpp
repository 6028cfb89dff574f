#include "game/player/RagdollManager.h"

#include <algorithm>

#include "game/ai/TDKAI_Brain.h"
#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void RagdollManager::Start() {
    AI_INP = gameObject().GetComponent<TDKAI_Brain>();
    health_ = gameObject().GetComponent<Health>();
    anim_ = gameObject().GetComponent<platform::Animator>();
    if (!anim_)
        anim_ = gameObject().GetComponentInChildren<platform::Animator>(true);
    if (auto* body = gameObject().GetComponent<HumanoidBody>())
        GiveBodies(*body);
    BoneRig.clear();
    for (platform::Rigidbody* b : gameObject().GetComponentsInChildren<platform::Rigidbody>(true))
        BoneRig.emplace_back(b);
}

void RagdollManager::GiveBodies(HumanoidBody& body) {
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i) {
        const auto bone = static_cast<platform::HumanBone>(i);
        platform::GameObject* part = body.Part(bone);
        if (!part || bone == platform::HumanBone::WeaponSocket || part->GetComponent<platform::Rigidbody>())
            continue;
        const glm::vec3 half = HumanoidBody::PartHalfExtents(bone);
        auto& rb = part->AddComponent<platform::Rigidbody>();
        rb.SetKinematic(true);
        // About the density of a body: 1000 kg per cubic metre of box.
        rb.SetMass(std::max(0.5f, 8000.0f * half.x * half.y * half.z));
        rb.SetDrag(0.2f);
        rb.SetAngularDrag(2.0f);
        auto& box = part->AddComponent<platform::BoxCollider>();
        box.SetSize(half * 2.0f);
        box.SetEnabled(false);
    }
}

void RagdollManager::Apply(bool ragdoll) {
    if (applied_ && ragdoll == ragdoll_)
        return;
    applied_ = true;
    ragdoll_ = ragdoll;
    if (anim_ && anim_->enabled() == ragdoll)
        anim_->SetEnabled(!ragdoll);
    platform::Rigidbody* own = gameObject().GetComponent<platform::Rigidbody>();
    for (auto& ref : BoneRig) {
        platform::Rigidbody* b = ref.get();
        if (!b || b == own)
            continue;
        b->SetKinematic(!ragdoll);
        for (platform::Collider* c : b->gameObject().GetComponents<platform::Collider>())
            if (c->enabled() != ragdoll)
                c->SetEnabled(ragdoll);
        if (ragdoll) {
            b->SetVelocity(glm::vec3(0));
            b->SetAngularVelocity(glm::vec3(0));
        }
    }
}

void RagdollManager::Update() {
    if (!Ragdoll || !health_)
        return;
    Apply(!health_->alive);
}

void RagdollManager::Describe(platform::Fields& f) {
    f.Field("Ragdoll", Ragdoll, {.doc = "become a ragdoll on death"});
}
