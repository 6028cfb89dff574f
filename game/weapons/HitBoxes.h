#pragma once
// The hit boxes of a humanoid character (the commando, an enemy, a range dummy): one box collider per
// body part, each a child object with a Hitmark that hands the shots it takes to the character's
// Health scaled by its part's multiplier. They are not the ragdoll's parts: those keep their
// colliders off while the character lives. The boxes follow the animated bones after every
// animation step (and tell the physics at once, so a shot fired next frame meets what was drawn),
// sit on the "HitBox" layer, which the character capsules and other hit boxes ignore, and switch off
// when the character dies, so later shots meet the ragdoll's parts and push them; they come back on
// at respawn.
//
// Shots aimed at characters use ShotLayers(): the character capsules (the "Player" and "Enemy"
// layers) are movement volumes around the body and would otherwise swallow every shot before it
// reached a hit box.
#include <array>
#include <cstdint>

#include "platform/anim/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class BoxCollider;
class GameObject;
}  // namespace platform
class Health;
class Hitmark;

class HitBoxes : public platform::Component {
public:
    enum class Region { Head, Chest, Hips, Arms, Legs };

    // The box of a bone, null for a bone without one (the weapon socket) or before the boxes exist.
    platform::GameObject* Box(platform::HumanBone bone) const;
    // Which part of the body a bone's box counts as.
    static Region RegionOf(platform::HumanBone bone);
    static const char* RegionName(Region region);
    float MultiplierOf(Region region) const;
    // The boxes are taking shots (the character is alive).
    bool boxesOn() const { return on_; }
    // Places every box on the current pose and tells the physics now.
    void FollowPose();
    // Every layer a default query tests but the character capsules'.
    static uint32_t ShotLayers();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // After the body parts are placed (HumanoidBody is -30), so both show the same pose.
    int ExecutionOrder() const override { return -25; }
    void Describe(platform::Fields& f) override;

    // Damage multipliers per region (a shot's damage times this reaches Health).
    float head = 4;          // head and neck
    float chest = 1;         // chest and belly
    float hips = 1;          // hips
    float arms = 0.6f;       // upper and lower arms and hands
    float legs = 0.7f;       // upper and lower legs and feet
    float padding = 0.015f;  // metres added to each half extent of the drawn part, >= 0

private:
    void Build();
    // Sizes, multipliers and the Health of every box, from the fields.
    void Configure();
    void SetOn(bool on);

    platform::Ref<platform::Animator> anim_;
    platform::Ref<Health> health_;
    std::array<platform::Ref<platform::GameObject>, platform::kHumanBoneCount> boxes_;
    std::array<platform::Ref<platform::BoxCollider>, platform::kHumanBoneCount> colliders_;
    bool built_ = false;
    bool on_ = true;
};
