// What the autoplay bot reads of the rooftop gunmen and their rockets, as a player reads it off the
// screen: whose ring is under the commando's feet, what the HUD's count says, and whether a rocket's
// straight flight will take it through him.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/orvane/BotObjectives.h"
#include "game/ai/StaticEnemy.h"
#include "game/ai/StaticEnemyBullet.h"
#include "game/player/Health.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "tests/game/ai/GangsterStreet.h"

namespace {

// A sniper at the origin facing +z, the commando 20 m ahead, a wall between them that can be put up.
struct Rooftop {
    testsupport::GangsterStreet s;
    Orvane::StaticEnemy* sniper = nullptr;
    platform::GameObject* wall = nullptr;

    Rooftop() {
        s.world.Create("hud").AddComponent<Orvane::GamePlayUI>();
        wall = &s.world.Create("wall");
        wall->transform().SetPosition({0, 1, 10});
        wall->AddComponent<platform::BoxCollider>().SetSize(glm::vec3(6, 4, 0.5f));
        wall->SetActive(false);
        platform::GameObject& commando = s.world.Create("commando");
        commando.tag = "Player";
        commando.layer = platform::Physics::NameToLayer("Player");
        commando.transform().SetPosition({0, 0, 20});
        commando.AddComponent<Health>().health = 1000;
        auto& capsule = commando.AddComponent<platform::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        platform::GameObject* o = s.Spawn("enemies/Sniper");
        sniper = o ? o->GetComponent<Orvane::StaticEnemy>() : nullptr;
    }
};

}  // namespace

TEST(BotThreats, TheRingUnderTheCommandoAndTheHudCountSayWhoIsAboutToFireAndWhen) {
    Rooftop r;
    ASSERT_NE(r.sniper, nullptr);
    r.s.Frames(1);
    EXPECT_EQ(bot::CountdownShown(), -1) << "no count before his line is on the commando";
    r.s.Seconds(2.5f);
    const std::vector<platform::GameObject*> aimers = bot::AimedBy(r.s.world);
    ASSERT_EQ(aimers.size(), 1u);
    EXPECT_EQ(aimers.front(), &r.sniper->gameObject());
    // 2.5 s of his 5 are left; the widget cuts to whole seconds.
    EXPECT_EQ(bot::CountdownShown(), 2);

    // Behind the wall his line breaks: no ring, and the count is gone from the HUD.
    r.wall->SetActive(true);
    r.s.Frames(2);
    EXPECT_TRUE(bot::AimedBy(r.s.world).empty());
    EXPECT_EQ(bot::CountdownShown(), -1);

    // Back in his line the count starts again from the top.
    r.wall->SetActive(false);
    r.s.Seconds(0.5f);
    EXPECT_EQ(bot::AimedBy(r.s.world).size(), 1u);
    EXPECT_EQ(bot::CountdownShown(), 4);
}

TEST(BotThreats, ARocketIsDodgedOnlyWhenItsFlightPassesThroughTheCommandoSoon) {
    testsupport::GangsterStreet s;
    const glm::vec3 chest(0, 1, 0);
    struct Case {
        const char* what;
        glm::vec3 from, towards;
        bool coming;
        float seconds;  // until its nearest pass, when coming
    };
    const Case cases[] = {
        {"straight at him from 20 m", {0, 4, -20}, chest, true, 2.0f},
        {"at his feet from a roof, still through him", {12, 6, 0}, {0, 0, 0}, true, 1.3f},
        {"flying away from him", {0, 1, -20}, {0, 1, -40}, false, 0},
        {"past him, 4 m wide", {4, 1, -20}, {4, 1, 20}, false, 0},
        {"too far off to matter yet", {0, 1, -60}, chest, false, 0},
    };
    for (const Case& c : cases) {
        platform::GameObject& o = s.world.Create("rocket");
        auto& rocket = o.AddComponent<Orvane::StaticEnemyBullet>();
        rocket.speed = 10;
        o.transform().SetPosition(c.from);
        o.transform().LookAt(c.towards);
        const bot::Incoming seen = bot::IncomingRocket(s.world, chest, 1.6f, 3.0f);
        EXPECT_EQ(seen.coming, c.coming) << c.what;
        if (c.coming) {
            EXPECT_NEAR(seen.seconds, c.seconds, 0.1f) << c.what;
            EXPECT_LT(glm::distance(seen.from, c.from), 1e-3f) << c.what;
        }
        s.world.Destroy(o);
        s.Frames(1);
    }
}
