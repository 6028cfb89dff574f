// A shot's path through a character that moves like one: a capsule on the "Enemy" layer around an
// animated body with hit boxes. The commando's shot (fired by the shot window, and through the
// shot-resolution entry) and the aiming point both pass the capsule and meet the hit box inside.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/player/AnimStates.h"
#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/InputControl.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/IKControl.h"
#include "game/weapons/ObjectHealth.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ControllerAsset.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "tests/support/CommandoWorld.h"

using Type = Orvane::Enum::InventoryType;
using platform::HumanBone;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMuzzleHeight = 1.3f;
constexpr float kEnemyDistance = 6;
constexpr float kCapsuleRadius = 0.35f;

// The animation parameters the shooter's weapons read, set by hand: no clips run.
constexpr const char* kController = R"({"name": "Range",
  "parameters": [{"name": "FireFree", "type": "float"}, {"name": "BZWep", "type": "float"},
                 {"name": "ParkourState", "type": "float"}, {"name": "RIFLE", "type": "bool"},
                 {"name": "SwitchWeapon", "type": "trigger"}, {"name": "Reload", "type": "trigger"},
                 {"name": "ThrowGrenade", "type": "trigger"}],
  "layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle"}]}]})";

// A shooter at the origin facing +z holding a revolver at chest height, a camera behind it looking
// the same way, and an enemy 6 m downrange: its movement capsule on the "Enemy" layer encloses its
// animated body and the hit boxes that follow it.
struct Range {
    Range() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        platform::GameObject& floor = world.Create("floor");
        floor.layer = platform::Physics::NameToLayer("Ground");
        floor.transform().SetPosition(glm::vec3(0, -0.5f, 0));
        floor.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(100, 1, 100));

        enemy = &world.Create("enemy");
        enemy->layer = platform::Physics::NameToLayer("Enemy");
        enemy->transform().SetPosition(glm::vec3(0, 0, kEnemyDistance));
        enemy->transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));  // faces us
        auto& capsule = enemy->AddComponent<platform::CharacterController>();
        capsule.SetRadius(kCapsuleRadius);
        capsule.SetHeight(1.8f);
        capsule.SetCenter(glm::vec3(0, 0.9f, 0));
        enemy->AddComponent<platform::Animator>("Player");
        enemy->AddComponent<HumanoidBody>();
        health = &enemy->AddComponent<Health>();
        health->health = health->maxHealth = 1000;
        boxes = &enemy->AddComponent<HitBoxes>();

        camera = &world.Create("camera");
        camera->transform().SetPosition(glm::vec3(0, kMuzzleHeight, -2));

        shooter = &world.Create("commando");
        anim = &shooter->AddComponent<platform::Animator>();
        std::string error;
        platform::ClipLibrary clips;
        auto asset = platform::ControllerAsset::Parse(kController, "range.json", clips, error);
        EXPECT_TRUE(asset) << error;
        anim->SetController(asset);
        shooter->AddComponent<AnimStates>();
        input = &shooter->AddComponent<InputControl>();
        input->Mcamera = camera;
        shooter->AddComponent<IKControl>();
        platform::GameObject& gun = world.Create("revolver", &shooter->transform());
        gun.transform().SetLocalPosition({0, kMuzzleHeight, 0});
        auto& detail = gun.AddComponent<WeaponDetail>();
        detail.ivType = Type::Revolver;
        detail.IsPistol = true;
        info = &gun.AddComponent<WeaponInfo>();
        info->Totalammo = info->AmmoLeft = 100;
        info->fireRate = 0.1f;
        info->MaxSpray = 0;
        info->Damage = 20;
        control = &shooter->AddComponent<WeaponControl>();
        control->weaponList.push_back(&detail);
        control->tracers = false;
        Frames(30, 0);  // the enemy stands in its idle pose, the boxes on it
    }

    void Frames(int n, float fireFree) {
        for (int i = 0; i < n; ++i) {
            anim->SetFloat("FireFree", fireFree);
            world.Frame(kFrame);
        }
    }
    // The world centre of a bone's hit box.
    glm::vec3 BoxCentre(HumanBone bone) const {
        const platform::GameObject* box = boxes->Box(bone);
        return box->transform().TransformPoint(box->GetComponent<platform::BoxCollider>()->center());
    }
    float Multiplier(HumanBone bone) const { return boxes->MultiplierOf(HitBoxes::RegionOf(bone)); }

    platform::World world;
    platform::GameObject* enemy = nullptr;
    platform::GameObject* camera = nullptr;
    platform::GameObject* shooter = nullptr;
    platform::Animator* anim = nullptr;
    InputControl* input = nullptr;
    WeaponInfo* info = nullptr;
    WeaponControl* control = nullptr;
    Health* health = nullptr;
    HitBoxes* boxes = nullptr;
};

}  // namespace

TEST(ShotPath, AFiredShotPassesTheEnemysCapsuleAndHurtsThroughTheHitBoxInside) {
    Range r;
    ASSERT_NE(r.boxes->Box(HumanBone::Chest), nullptr);
    // The muzzle ray runs straight ahead at chest height: the capsule's front is met first on the
    // default layers.
    platform::RaycastHit first;
    ASSERT_TRUE(platform::Physics::Raycast(glm::vec3(0, kMuzzleHeight, 0), glm::vec3(0, 0, 1), first));
    ASSERT_EQ(first.gameObject(), r.enemy) << "the fixture must put the capsule in the shot's way";

    r.Frames(1, 1);  // the shot window opens: one shot
    EXPECT_EQ(r.info->AmmoLeft, 99);
    const float loss = 1000 - r.health->health;
    EXPECT_GT(loss, 0) << "the shot stopped on the capsule and found no hit box";
    bool aPartsMultiplier = false;
    for (HumanBone bone : {HumanBone::Chest, HumanBone::Spine, HumanBone::Neck, HumanBone::Head})
        aPartsMultiplier = aPartsMultiplier || std::abs(loss - 20 * r.Multiplier(bone)) < 1e-3f;
    EXPECT_TRUE(aPartsMultiplier) << "loss " << loss << " is not the damage times a torso part's multiplier";
}

TEST(ShotPath, TheShotResolutionEntryMeetsThePartAimedAtThroughTheCapsule) {
    const glm::vec3 from(0, kMuzzleHeight, 0);
    for (HumanBone bone : {HumanBone::Head, HumanBone::Chest, HumanBone::Hips, HumanBone::LeftUpperLeg}) {
        SCOPED_TRACE(platform::HumanoidRig::Name(bone));
        Range r;
        const float before = r.health->health;
        const glm::vec3 at = r.BoxCentre(bone);
        const WeaponControl::ShotOutcome shot = r.control->ResolveShot(from, glm::normalize(at - from));
        EXPECT_TRUE(shot.struck);
        EXPECT_TRUE(shot.hitBox);
        EXPECT_NEAR(before - r.health->health, 20 * r.Multiplier(bone), 1e-3f);
        // The point is on the hit box, inside the capsule, not on the capsule's skin.
        EXPECT_GT(shot.point.z, kEnemyDistance - kCapsuleRadius + 0.05f);
    }
}

TEST(ShotPath, TheShotResolutionEntryHurtsABreakableAndMissesIntoTheOpen) {
    Range r;
    platform::GameObject& crate = r.world.Create("crate");
    crate.transform().SetPosition(glm::vec3(5, kMuzzleHeight, 0));
    crate.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(1));
    auto& breakable = crate.AddComponent<Orvane::ObjectHealth>();
    breakable.allWeapons = true;
    r.Frames(1, 0);
    const glm::vec3 from(0, kMuzzleHeight, 0);
    WeaponControl::ShotOutcome shot = r.control->ResolveShot(from, glm::vec3(1, 0, 0));
    EXPECT_TRUE(shot.struck);
    EXPECT_FALSE(shot.hitBox);
    EXPECT_FLOAT_EQ(breakable.health(), 80);

    shot = r.control->ResolveShot(from, glm::vec3(0, 1, 0));
    EXPECT_FALSE(shot.struck) << "nothing overhead";
    EXPECT_FLOAT_EQ(r.health->health, 1000);
}

TEST(ShotPath, TheAimingPointLiesOnTheHitBoxInsideTheCapsule) {
    Range r;
    // The camera looks at the enemy's chest; the aim ray starts 3 m in front of it.
    r.camera->transform().LookAt(r.BoxCentre(HumanBone::Chest));
    r.Frames(3, 0);
    const glm::vec3 aim = r.info->aimPoint();
    EXPECT_GT(aim.z, kEnemyDistance - kCapsuleRadius + 0.05f)
        << "the aim stopped on the capsule at z " << aim.z;
    EXPECT_LT(aim.z, kEnemyDistance + kCapsuleRadius);
}
