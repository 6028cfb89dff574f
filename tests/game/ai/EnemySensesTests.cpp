// The gangster's senses and its animation driver as the template builds them: the sight sphere (on the
// Player layer) notices the commando from any side, hands it to the brain as target and lets it shoot
// while the commando is inside; leaving stops the shooting but not the chase; nothing else is noticed.
// The driver passes the brain's walk turn to "Angle" and its aim yaw to "Turn" (crossed), and never
// hands the controller a value that is not a number, paused or not.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "game/ai/AISight.h"
#include "game/ai/TDKAI_Brain.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/ai/GangsterStreet.h"
#include "tests/support/CommandoWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Street = testsupport::GangsterStreet;

AISight* SightOf(platform::GameObject& enemy) { return enemy.GetComponentInChildren<AISight>(true); }

// The sphere has a layer of its own that meets only the commando's (what it meets is checked with a
// crowd and a city around it in the sight-layer tests).
TEST(AISight, TheSphereIsOnTheSightLayerAndItsRadiusIsTheSightRange) {
    Street s;
    platform::GameObject* g = s.Spawn("enemies/GangsterRifle");
    ASSERT_NE(g, nullptr);
    AISight* sight = SightOf(*g);
    ASSERT_NE(sight, nullptr);
    EXPECT_EQ(sight->gameObject().layer, platform::Physics::NameToLayer("Sight"));
    auto* sphere = sight->gameObject().GetComponent<platform::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 25);
}

// From in front and from behind alike (no field of view): noticed, made the target, allowed to shoot.
TEST(AISight, TheCommandoEnteringFromAnySideBecomesTheTargetAndLeavingStopsTheShootingOnly) {
    for (const float side : {10.0f, -10.0f}) {
        SCOPED_TRACE(side);
        Street s;
        platform::GameObject* g = s.Spawn("enemies/GangsterRifle");
        platform::GameObject* commando = s.Spawn("Player", glm::vec3(0, 0, 60));
        ASSERT_TRUE(g && commando);
        auto* brain = g->GetComponent<TDKAI_Brain>();
        AISight* sight = SightOf(*g);
        s.Seconds(0.5f);
        EXPECT_FALSE(brain->Target);
        EXPECT_FALSE(brain->IsAlert);

        commando->transform().SetPosition(glm::vec3(0, 0, side));
        s.Seconds(0.5f);
        EXPECT_TRUE(sight->playerInSight);
        EXPECT_TRUE(sight->Alerted);
        EXPECT_EQ(brain->Target.get(), &commando->transform());
        EXPECT_TRUE(brain->IsAlert) << "the brain may shoot while the commando is inside";

        commando->transform().SetPosition(glm::vec3(0, 0, 80));
        s.Seconds(0.5f);
        EXPECT_FALSE(sight->playerInSight);
        EXPECT_FALSE(sight->Alerted);
        EXPECT_FALSE(brain->IsAlert) << "out of sight, no shooting";
        EXPECT_EQ(brain->Target.get(), &commando->transform()) << "the chase goes on";
    }
}

TEST(AISight, CollidersThatAreNotTheCommandoAreNotNoticed) {
    Street s;
    platform::GameObject* g = s.Spawn("enemies/GangsterRifle");
    ASSERT_NE(g, nullptr);
    auto* brain = g->GetComponent<TDKAI_Brain>();
    // Another gangster walking by and a crate pushed through the sphere.
    platform::GameObject* other = s.Spawn("enemies/GangsterPistol", glm::vec3(0, 0, 60));
    platform::GameObject& crate = s.world.Create("crate");
    crate.transform().SetPosition(glm::vec3(0, 0.5f, 60));
    crate.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(1));
    crate.AddComponent<platform::Rigidbody>().SetKinematic(true);
    ASSERT_NE(other, nullptr);
    s.Seconds(0.3f);
    other->transform().SetPosition(glm::vec3(5, 0, 0));
    crate.transform().SetPosition(glm::vec3(-5, 0.5f, 0));
    s.Seconds(0.5f);
    EXPECT_FALSE(SightOf(*g)->playerInSight);
    EXPECT_FALSE(brain->Target);
    EXPECT_FALSE(brain->IsAlert);
}

// The driver with the brain standing still: the brain's outputs are set by hand.
struct Driven {
    Street s;
    platform::GameObject* g = nullptr;
    TDKAI_Brain* brain = nullptr;
    platform::Animator* anim = nullptr;
    Driven() {
        g = s.Spawn("enemies/GangsterRifle");
        if (!g) return;
        brain = g->GetComponent<TDKAI_Brain>();
        brain->SetEnabled(false);
        anim = g->GetComponent<platform::Animator>();
    }
};

TEST(AIAnimStates, TheWalkTurnGoesToAngleAndTheAimYawToTurnCrossed) {
    Driven d;
    ASSERT_TRUE(d.brain && d.anim);
    d.brain->Turn = 35;
    d.brain->Angle = -60;
    d.brain->AngleY = 12;
    d.brain->instantaneousSpeed = 3.5f;
    d.brain->aimMode = true;
    d.brain->fireMode = false;
    d.brain->crouchMode = true;
    d.s.world.Frame(kFrame);
    EXPECT_FLOAT_EQ(d.anim->GetFloat("Angle"), 35) << "undamped, from the brain's Turn";
    EXPECT_FLOAT_EQ(d.anim->GetFloat("Speed"), 3.5f);
    const float firstTurn = d.anim->GetFloat("Turn");
    EXPECT_LT(firstTurn, 0) << "heads for the brain's Angle";
    EXPECT_GT(firstTurn, -60) << "damped: not there in one frame";
    d.s.Seconds(1.5f);
    EXPECT_NEAR(d.anim->GetFloat("Turn"), -60, 1) << "from the brain's Angle";
    EXPECT_NEAR(d.anim->GetFloat("TurnY"), 12, 0.5f);
    EXPECT_TRUE(d.anim->GetBool("Aim"));
    EXPECT_FALSE(d.anim->GetBool("Fire"));
    EXPECT_TRUE(d.anim->GetBool("Crouch"));
}

TEST(AIAnimStates, NoValueThatIsNotANumberReachesTheControllerPausedOrNot) {
    Driven d;
    ASSERT_TRUE(d.brain && d.anim);
    d.brain->Turn = 20;
    d.brain->Angle = 40;
    d.s.Seconds(1);
    const float turnBefore = d.anim->GetFloat("Turn");
    // Paused: no frame time; the damped values hold, the others follow.
    d.s.world.time().timeScale = 0;
    d.brain->Angle = -40;
    d.brain->Turn = 5;
    for (int i = 0; i < 10; ++i) d.s.world.Frame(kFrame);
    for (const char* p : {"Speed", "Angle", "Turn", "TurnY"})
        EXPECT_TRUE(std::isfinite(d.anim->GetFloat(p))) << p;
    EXPECT_FLOAT_EQ(d.anim->GetFloat("Turn"), turnBefore);
    EXPECT_FLOAT_EQ(d.anim->GetFloat("Angle"), 5);
    // A brain output gone bad reaches the controller as 0.
    d.s.world.time().timeScale = 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    d.brain->Turn = nan;
    d.brain->Angle = nan;
    d.brain->AngleY = std::numeric_limits<float>::infinity();
    d.brain->instantaneousSpeed = nan;
    d.s.Seconds(0.5f);
    for (const char* p : {"Speed", "Angle", "Turn", "TurnY"})
        EXPECT_TRUE(std::isfinite(d.anim->GetFloat(p))) << p;
    EXPECT_FLOAT_EQ(d.anim->GetFloat("Angle"), 0);
    EXPECT_FLOAT_EQ(d.anim->GetFloat("Speed"), 0);
}

}  // namespace
