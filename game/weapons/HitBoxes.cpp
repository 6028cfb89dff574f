/*
 * Builds one box per body bone and keeps the set on the animated pose while the character lives.
 * Awake creates the boxes, Start settles their sizes, multipliers and Health once the other
 * components are there, and LateUpdate then moves them or switches them off. boxes_ and colliders_
 * share the bone's index, and a slot without a box stays null, so loops over them test each entry.
 */
#include "game/weapons/HitBoxes.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/weapons/Hitmark.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

using platform::HumanBone;

// The default takes the leg bones and every value not listed, so a bone added to HumanBone counts
// as a leg until it gets a case here.
HitBoxes::Region HitBoxes::RegionOf(HumanBone bone) {
    switch (bone) {
        case HumanBone::Head:
        case HumanBone::Neck:
            return Region::Head;
        case HumanBone::Chest:
        case HumanBone::Spine:
            return Region::Chest;
        case HumanBone::Hips:
            return Region::Hips;
        case HumanBone::LeftUpperArm:
        case HumanBone::LeftLowerArm:
        case HumanBone::LeftHand:
        case HumanBone::RightUpperArm:
        case HumanBone::RightLowerArm:
        case HumanBone::RightHand:
            return Region::Arms;
        default:
            return Region::Legs;
    }
}

const char* HitBoxes::RegionName(Region region) {
    switch (region) {
        case Region::Head:
            return "head";
        case Region::Chest:
            return "chest";
        case Region::Hips:
            return "hips";
        case Region::Arms:
            return "arms";
        case Region::Legs:
            return "legs";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "body";
}

float HitBoxes::MultiplierOf(Region region) const {
    switch (region) {
        case Region::Head:
            return head;
        case Region::Chest:
            return chest;
        case Region::Hips:
            return hips;
        case Region::Arms:
            return arms;
        case Region::Legs:
            return legs;
    }
    // A value outside the enum scales a hit to nothing.
    return 0;
}

// Only takes layers away: a layer that kDefaultQueryLayers lacks is not tested by shots either, so
// the boxes' layer has to be in that set.
uint32_t HitBoxes::ShotLayers() {
    return platform::kDefaultQueryLayers & ~platform::Physics::GetMask({"Player", "Enemy"});
}

platform::GameObject* HitBoxes::Box(HumanBone bone) const {
    // Count is the number of bones, not a bone, and has no slot in the array.
    if (bone == HumanBone::Count) return nullptr;
    return boxes_[platform::BoneIndex(bone)].get();
}

void HitBoxes::Awake() {
    anim_ = gameObject().GetComponent<platform::Animator>();
    Build();
}

void HitBoxes::Start() {
    // The Health may come after this component on the object, and code that adds the component sets
    // the multipliers after it woke: settle the boxes once everything is there.
    Configure();
    FollowPose();
}

// Runs twice, from Build and from Start, and may run again: it overwrites values and creates
// nothing. The multipliers are copied into each Hitmark, so a later change to head or padding
// reaches the boxes only through another call.
void HitBoxes::Configure() {
    health_ = gameObject().GetComponent<Health>();
    const float pad = std::max(0.0f, padding);
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i) {
        platform::GameObject* o = boxes_[i].get();
        if (!o) continue;
        const auto bone = static_cast<HumanBone>(i);
        if (auto* box = o->GetComponent<platform::BoxCollider>()) {
            // The padding goes on each half extent before doubling: a half extent of 0.1 m with
            // 0.015 m of padding gives a box 0.23 m across. A negative padding counts as 0.
            box->SetSize((HumanoidBody::PartHalfExtents(bone) + glm::vec3(pad)) * 2.0f);
            box->SetCenter(platform::HumanoidRig::Part(bone).centre);
        }
        if (auto* mark = o->GetComponent<Hitmark>()) {
            // May still be null during Awake, when the Health is added after this component; the
            // call from Start then fills it in.
            mark->HealthScript = health_;
            mark->DamageMultiplier = MultiplierOf(RegionOf(bone));
        }
    }
}

void HitBoxes::Build() {
    // A second pass would hang another full set of boxes under the character.
    if (built_) return;
    built_ = true;
    const int layer = platform::Physics::NameToLayer("HitBox");
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        if (bone == HumanBone::WeaponSocket) continue;
        platform::GameObject& o =
            world().Create(std::string("HitBox ") + platform::HumanoidRig::Name(bone), &transform());
        // Code that looks at the tag of a struck box finds the character's. It is copied once, so
        // a tag changed later does not reach the boxes.
        o.tag = gameObject().tag;
        // A negative index means the project has no "HitBox" layer; the box then keeps the layer
        // it was created with.
        if (layer >= 0) o.layer = layer;
        colliders_[i] = &o.AddComponent<platform::BoxCollider>();
        o.AddComponent<Hitmark>();
        boxes_[i] = &o;
    }
    Configure();
}

void HitBoxes::FollowPose() {
    if (!anim_) return;
    const platform::BoneMatrices& m = anim_->BoneWorldMatrices();
    platform::PhysicsSystem* physics = platform::Physics::System();
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i) {
        platform::GameObject* o = boxes_[i].get();
        if (!o) continue;
        const glm::mat4& w = m[i];
        const glm::vec3 pos(w[3]);
        // The first three columns are the bone's axes and the fourth its position. Normalising the
        // axes strips any scale, which quat_cast cannot take, so a scaled bone turns and moves its
        // box without resizing it.
        const glm::mat3 basis(glm::normalize(glm::vec3(w[0])), glm::normalize(glm::vec3(w[1])),
                              glm::normalize(glm::vec3(w[2])));
        const glm::quat rot = glm::normalize(glm::quat_cast(basis));
        o->transform().SetPositionAndRotation(pos, rot);
        // The physics takes collider poses at its next step; a shot fired before then (a frame
        // without a fixed step) would meet the pose of the frame before.
        if (!physics || !on_) continue;
        if (platform::BoxCollider* box = colliders_[i].get(); box && box->inPhysics())
            physics->physics().SetPose(box->id(), pos, rot);
    }
}

void HitBoxes::SetOn(bool on) {
    // LateUpdate asks for off on every frame of a dead character; only the change touches the
    // colliders.
    if (on == on_) return;
    on_ = on;
    for (auto& ref : colliders_)
        if (platform::BoxCollider* box = ref.get()) box->SetEnabled(on);
}

void HitBoxes::LateUpdate() {
    // A character without a Health counts as alive, so its boxes stay on.
    const bool alive = !health_ || health_->alive;
    if (!alive) {
        SetOn(false);
        return;
    }
    // Back from the dead: on the standing pose first, so the boxes do not appear where the body lay.
    const bool wasOff = !on_;
    // With the animator disabled the boxes keep their last pose. While they are off, FollowPose
    // moves only their transforms and leaves the physics alone, so SetOn has to come after it.
    if (anim_ && anim_->isActiveAndEnabled()) FollowPose();
    if (wasOff) SetOn(true);
}

void HitBoxes::Describe(platform::Fields& f) {
    f.Field("head", head, {.min = 0, .doc = "damage multiplier of the head and neck"});
    f.Field("chest", chest, {.min = 0, .doc = "damage multiplier of the chest and belly"});
    f.Field("hips", hips, {.min = 0, .doc = "damage multiplier of the hips"});
    f.Field("arms", arms, {.min = 0, .doc = "damage multiplier of the arms and hands"});
    f.Field("legs", legs, {.min = 0, .doc = "damage multiplier of the legs and feet"});
    f.Field("padding", padding, {.min = 0, .doc = "metres added round each drawn part"});
}
