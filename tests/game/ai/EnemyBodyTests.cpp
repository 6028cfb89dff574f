// The gangsters as the missions spawn them: each template builds a whole body (capsule on the Enemy
// layer, hit boxes, a gun in the hand, its own clothes and headgear), a shot at the head passes the
// capsule and meets the head box; the overhead bar shows while the commando aims at the enemy, stays
// 3 s after and follows its Health; a dead enemy is cleared away.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/ai/AIGUI.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/ai/TDKAI_Manager.h"
#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/InputControl.h"
#include "game/ui/FloatingHealthBar.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/anim/Animator.h"
#include "platform/app/DataChecker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "tests/game/ai/GangsterStreet.h"
#include "tests/support/CommandoWorld.h"

namespace {

using platform::HumanBone;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kVariants[] = {"Enemy", "enemies/GangsterRifle", "enemies/GangsterPistol",
                                     "enemies/GangsterShotgun"};

struct Street : testsupport::GangsterStreet {
    Street() : GangsterStreet(100) {}
};

glm::vec3 BoxCentre(const platform::GameObject& box) {
    return box.transform().TransformPoint(box.GetComponent<platform::BoxCollider>()->center());
}

glm::vec3 ColourOfPart(const HumanoidBody& body, HumanBone bone) {
    return glm::vec3(body.Part(bone)->GetComponent<platform::MeshRenderer>()->material.baseColour);
}

TEST(GangsterTemplates, EachBuildsAWholeBodyOnTheEnemyLayerWithAGunInItsHand) {
    Street s;
    for (const char* name : kVariants) {
        SCOPED_TRACE(name);
        platform::GameObject* g = s.Spawn(name);
        ASSERT_NE(g, nullptr);
        s.Frames(10);
        EXPECT_EQ(g->tag, "Enemy");
        EXPECT_EQ(g->layer, platform::Physics::NameToLayer("Enemy"));
        auto* capsule = g->GetComponent<platform::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_GE(capsule->height(), 1.7f);
        auto* boxes = g->GetComponent<HitBoxes>();
        ASSERT_NE(boxes, nullptr);
        EXPECT_TRUE(boxes->boxesOn());
        for (HumanBone b : {HumanBone::Head, HumanBone::Chest, HumanBone::Hips, HumanBone::LeftLowerLeg})
            EXPECT_NE(boxes->Box(b), nullptr);
        EXPECT_NE(g->GetComponent<platform::Animator>(), nullptr);
        EXPECT_NE(g->GetComponent<AIGUI>(), nullptr);
        EXPECT_NE(g->GetComponent<TDKAI_Manager>(), nullptr);
        auto* health = g->GetComponent<Health>();
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->hurtSFX, "EnemyHurt");

        auto* body = g->GetComponent<HumanoidBody>();
        ASSERT_NE(body, nullptr);
        platform::GameObject* gun = body->HeldWeapon();
        ASSERT_NE(gun, nullptr);
        EXPECT_NE(gun->GetComponent<WeaponInfo>(), nullptr);
        EXPECT_TRUE(gun->transform().IsChildOf(g->transform()));
        // In the hand: the grip within a hand's length of the right hand's part.
        const glm::vec3 hand = body->Part(HumanBone::RightHand)->transform().position();
        EXPECT_LT(glm::distance(gun->transform().position(), hand), 0.15f);
        EXPECT_NE(body->HeadgearObject(), nullptr);
        s.world.Destroy(*g);
        s.Frames(1);
    }
}

// A gangster as the missions spawn it shoots with the gun its body holds (the rifle and the pistol
// variants reach their own shooting state), spends that gun's rounds and hurts the commando.
TEST(GangsterTemplates, ShootTheCommandoWithTheGunInTheirHand) {
    for (const char* name : {"enemies/GangsterRifle", "enemies/GangsterPistol"}) {
        SCOPED_TRACE(name);
        Street s;
        platform::GameObject* commando = s.Spawn("Player", glm::vec3(0, 0, 8));
        platform::GameObject* g = s.Spawn(name);
        ASSERT_NE(commando, nullptr);
        ASSERT_NE(g, nullptr);
        auto* brain = g->GetComponent<TDKAI_Brain>();
        brain->Target = commando->transformRef();
        brain->IsAlert = true;
        Orvane::GameSession::Current().alertEnemy = true;
        s.Seconds(3);
        auto* info = g->GetComponent<HumanoidBody>()->HeldWeapon()->GetComponent<WeaponInfo>();
        EXPECT_EQ(brain->Gun.get(), &g->GetComponent<HumanoidBody>()->HeldWeapon()->transform());
        EXPECT_LT(info->AmmoLeft, info->Totalammo) << "never fired";
        EXPECT_LT(commando->GetComponent<Health>()->health, 100.0f) << "never hit the commando at 8 m";
    }
}

TEST(GangsterTemplates, PassTheDataCheck) {
    Street s;  // the game's types registered, as the checker of the program has them
    platform::DataErrors all = platform::DataChecker::CheckAll();
    for (const auto& e : all) {
        const std::string text = e.ToString();
        if (text.find("Enemy.json") != std::string::npos || text.find("enemies/") != std::string::npos)
            ADD_FAILURE() << text;
    }
}

// Three gangsters side by side read as three people, none of them the commando: each differs from
// the others in jacket, headgear and gun, and none wears the commando's olive shirt.
TEST(GangsterTemplates, TheVariantsLookDifferentFromEachOtherAndFromTheCommando) {
    Street s;
    std::set<std::tuple<float, float, float>> jackets;
    std::set<int> headgear;
    std::set<int> guns;
    const glm::vec3 commandoShirt = HumanoidBody{}.shirt;
    const char* variants[] = {"enemies/GangsterRifle", "enemies/GangsterPistol", "enemies/GangsterShotgun"};
    float x = 0;
    for (const char* name : variants) {
        SCOPED_TRACE(name);
        platform::GameObject* g = s.Spawn(name, glm::vec3(x += 2, 0, 0));
        ASSERT_NE(g, nullptr);
        s.Frames(1);
        auto* body = g->GetComponent<HumanoidBody>();
        const glm::vec3 jacket = ColourOfPart(*body, HumanBone::LeftUpperArm);
        EXPECT_GT(glm::distance(jacket, commandoShirt), 0.1f);
        jackets.insert({jacket.x, jacket.y, jacket.z});
        headgear.insert(static_cast<int>(body->headgear));
        guns.insert(static_cast<int>(body->HeldWeapon()->GetComponent<WeaponDetail>()->ivType));
    }
    EXPECT_EQ(jackets.size(), 3u);
    EXPECT_EQ(headgear.size(), 3u);
    EXPECT_EQ(guns.size(), 3u);
}

// The commando's purchased upgrades belong to the commando's guns: a gangster's rifle keeps its
// template's damage, clip and rate however far the player has upgraded that kind.
TEST(GangsterTemplates, TheCommandosUpgradesDoNotReachTheGangstersGuns) {
    Street s;
    Generic* generic = &s.world.Create("state").AddComponent<Generic>();
    s.Frames(1);
    ASSERT_TRUE(generic->ivDetail) << "data/catalogue.json did not load";
    auto* rifle = generic->ivDetail->getCurrentDetail(Orvane::Enum::InventoryType::AK47);
    ASSERT_NE(rifle, nullptr);
    rifle->purchased = true;
    auto* damage = rifle->GetUpgrade(Orvane::Enum::InventoryUpgradeType::Damage);
    ASSERT_NE(damage, nullptr);
    damage->Value = 60;  // bought up
    platform::GameObject* g = s.Spawn("Enemy");
    ASSERT_NE(g, nullptr);
    s.Frames(2);
    auto* info = g->GetComponent<HumanoidBody>()->HeldWeapon()->GetComponent<WeaponInfo>();
    EXPECT_FLOAT_EQ(info->Damage, 10.0f);  // weapons/GangsterAK47's own, not the upgraded 60
    EXPECT_EQ(info->Totalammo, 30);
    EXPECT_FLOAT_EQ(info->fireRate, 0.12f);
}

// The capsule is the body's movement volume: a plain ray stops on it, a shot (ShotLayers) passes it
// and meets the head box, and the head's multiplier reaches Health.
TEST(GangsterTemplates, AShotAtTheHeadPassesTheCapsuleAndMeetsTheHeadBox) {
    Street s;
    for (const char* name : kVariants) {
        SCOPED_TRACE(name);
        platform::GameObject* g = s.Spawn(name, glm::vec3(0, 0, 5));
        ASSERT_NE(g, nullptr);
        s.Frames(10);
        auto* boxes = g->GetComponent<HitBoxes>();
        platform::GameObject* head = boxes->Box(HumanBone::Head);
        ASSERT_NE(head, nullptr);
        const glm::vec3 at = BoxCentre(*head);
        const glm::vec3 from = glm::vec3(at.x, at.y, -5);
        platform::RaycastHit hit;
        ASSERT_TRUE(platform::Physics::Raycast(from, glm::normalize(at - from), hit, 50));
        EXPECT_EQ(hit.gameObject(), g) << "without the shot layers the capsule takes the ray";
        ASSERT_TRUE(
            platform::Physics::Raycast(from, glm::normalize(at - from), hit, 50, HitBoxes::ShotLayers()));
        EXPECT_EQ(hit.gameObject(), head);
        s.world.Destroy(*g);
        s.Frames(1);
    }
}

TEST(GangsterTemplates, TheGunGoesDownWithTheRagdoll) {
    Street s;
    platform::GameObject* g = s.Spawn("Enemy");
    ASSERT_NE(g, nullptr);
    s.Frames(10);
    auto* body = g->GetComponent<HumanoidBody>();
    g->GetComponent<TDKAI_Manager>()->TemporaryAI = false;
    g->GetComponent<Health>()->Takedamage(500);
    s.Seconds(2);
    const glm::vec3 hand = body->Part(HumanBone::RightHand)->transform().position();
    EXPECT_LT(hand.y, 0.8f) << "the body fell";
    EXPECT_LT(glm::distance(body->HeldWeapon()->transform().position(), hand), 0.15f);
}

// The bar as the commando's aim drives it.
struct AimedGangster : Street {
    platform::GameObject* gangster = nullptr;
    AIGUI* gui = nullptr;
    Health* health = nullptr;

    AimedGangster() {
        gangster = Spawn("Enemy", glm::vec3(0, 0, 8));
        gangster->transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        gangster->GetComponent<TDKAI_Manager>()->TemporaryAI = false;
        gui = gangster->GetComponent<AIGUI>();
        health = gangster->GetComponent<Health>();
        Frames(2);
    }
    Orvane::FloatingHealthBar* bar() const { return gangster->GetComponent<Orvane::FloatingHealthBar>(); }
    float fill() const { return bar()->filler()->fillAmount(); }
};

TEST(AIGUI, ShowsWhileAimedAndHidesThreeSecondsAfterTheAimLeaves) {
    struct Case {
        float aimedFor;  // seconds
        float checkAt;   // seconds after the aim left
        bool shown;
    };
    const Case cases[] = {{1, 0.1f, true}, {1, 2.8f, true}, {1, 3.2f, false}, {0.1f, 3.3f, false}};
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "aimed " << c.aimedFor << " s, checked " << c.checkAt << " s after");
        AimedGangster s;
        EXPECT_FALSE(s.gui->shown()) << "hidden before anyone aims";
        s.gui->TurnONGUI(true);
        s.Seconds(c.aimedFor);
        EXPECT_TRUE(s.gui->shown());
        s.gui->TurnONGUI(false);
        s.Seconds(c.checkAt);
        EXPECT_EQ(s.gui->shown(), c.shown);
    }
}

TEST(AIGUI, AimingAgainBeforeTheBarHidesKeepsItUp) {
    AimedGangster s;
    s.gui->TurnONGUI(true);
    s.Seconds(0.5f);
    s.gui->TurnONGUI(false);
    s.Seconds(2);
    s.gui->TurnONGUI(true);
    s.Seconds(0.2f);
    s.gui->TurnONGUI(false);
    s.Seconds(2);  // 4.2 s after the first aim left, 2 s after the second
    EXPECT_TRUE(s.gui->shown());
    s.Seconds(1.2f);
    EXPECT_FALSE(s.gui->shown());
}

TEST(AIGUI, FollowsHealthAndADeadEnemysBarGoesAtOnce) {
    AimedGangster s;
    EXPECT_FLOAT_EQ(s.gui->maxValue(), 100);
    s.gui->TurnONGUI(true);
    s.Frames(2);
    EXPECT_FLOAT_EQ(s.fill(), 1.0f);
    s.health->Takedamage(30);
    s.Frames(2);
    EXPECT_NEAR(s.fill(), 0.7f, 1e-4f);
    s.health->Takedamage(69.5f);  // 0.5 left: dead
    s.Frames(2);
    EXPECT_FALSE(s.gui->shown()) << "still aimed at, but dead";
}

// The commando's own aim ray, from its camera through the gangster's head, switches the bar on;
// turning the camera away starts the 3 s.
TEST(AIGUI, TheCommandosAimSwitchesTheBar) {
    AimedGangster s;
    platform::GameObject* commando = s.Spawn("Player", glm::vec3(-3, 0, -3));
    ASSERT_NE(commando, nullptr);
    platform::GameObject& camera = s.world.Create("camera");
    camera.AddComponent<platform::Camera>();
    commando->GetComponent<InputControl>()->Mcamera = &camera;
    s.Frames(5);
    const glm::vec3 head = BoxCentre(*s.gangster->GetComponent<HitBoxes>()->Box(HumanBone::Head));
    const glm::vec3 eye(0.6f, 1.7f, -3);
    // The camera is held where the test puts it (the commando's rig would otherwise move it).
    auto look = [&](glm::vec3 direction, int frames) {
        for (int i = 0; i < frames; ++i) {
            camera.transform().SetPositionAndRotation(eye, platform::math::LookRotation(direction));
            s.Frames(1);
        }
    };
    look(glm::normalize(head - eye), 10);
    EXPECT_TRUE(s.gui->turnOnGui());
    EXPECT_TRUE(s.gui->shown());
    look(glm::vec3(1, 0, 0), 5);
    EXPECT_FALSE(s.gui->turnOnGui());
    EXPECT_TRUE(s.gui->shown());
    look(glm::vec3(1, 0, 0), static_cast<int>(3.2f / kFrame));
    EXPECT_FALSE(s.gui->shown());
}

// The brain removes its enemy sooner (its own death clean-up); put off here, so what is left is
// the clean-up's own 10 s.
void PutOffBrainRemoval(platform::GameObject& enemy) { enemy.GetComponent<TDKAI_Brain>()->removeDelay = 60; }

// A wave's dead gangster lies 10 s and is then removed with its tracker; a living one and one that
// is not temporary stay.
TEST(TDKAI_Manager, ADeadTemporaryEnemyIsRemovedTenSecondsAfterDeathWithItsTracker) {
    Street s;
    platform::GameObject* dead = s.Spawn("Enemy", glm::vec3(0, 0, 0));
    platform::GameObject* kept = s.Spawn("Enemy", glm::vec3(3, 0, 0));
    platform::GameObject* alive = s.Spawn("Enemy", glm::vec3(6, 0, 0));
    for (platform::GameObject* g : {dead, kept, alive}) PutOffBrainRemoval(*g);
    platform::GameObject& tracker = s.world.Create("tracker");
    auto* manager = dead->GetComponent<TDKAI_Manager>();
    manager->Tracker = &tracker;
    kept->GetComponent<TDKAI_Manager>()->TemporaryAI = false;
    platform::Ref<platform::GameObject> deadRef = dead, keptRef = kept, aliveRef = alive,
                                        trackerRef = &tracker;
    s.Frames(2);
    dead->GetComponent<Health>()->Takedamage(200);
    kept->GetComponent<Health>()->Takedamage(200);
    s.Seconds(9.5f);
    EXPECT_TRUE(deadRef) << "still lying there";
    EXPECT_TRUE(trackerRef);
    s.Seconds(1);
    EXPECT_FALSE(deadRef);
    EXPECT_FALSE(trackerRef);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(aliveRef);
}

// Brought back before the 10 s are up (a respawn), nothing pending removes it later.
TEST(TDKAI_Manager, AnEnemyThatComesBackIsNotRemoved) {
    Street s;
    platform::GameObject* g = s.Spawn("Enemy");
    PutOffBrainRemoval(*g);
    platform::Ref<platform::GameObject> ref = g;
    s.Frames(2);
    auto* health = g->GetComponent<Health>();
    health->Takedamage(200);
    s.Seconds(5);
    health->Respawn();
    s.Seconds(8);
    EXPECT_TRUE(ref);
}

// As the template ships, the brain's earlier removal comes first: the corpse is gone well within
// the 10 s, and the clean-up's pending call goes with it.
TEST(TDKAI_Manager, TheBrainsEarlierRemovalPreemptsTheCleanUp) {
    Street s;
    platform::GameObject* g = s.Spawn("Enemy");
    platform::Ref<platform::GameObject> ref = g;
    s.Frames(2);
    const float brainDelay = g->GetComponent<TDKAI_Brain>()->removeDelay;
    ASSERT_LT(brainDelay, TDKAI_Manager::kRemoveDelay);
    g->GetComponent<Health>()->Takedamage(200);
    s.Seconds(brainDelay + 1);
    EXPECT_FALSE(ref);
    s.Seconds(TDKAI_Manager::kRemoveDelay);  // nothing left pending to run on a removed enemy
}

}  // namespace
