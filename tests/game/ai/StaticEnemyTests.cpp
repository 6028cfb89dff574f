// The rooftop sniper and rocket gunner: the exposure countdown on the HUD timer and what resets it,
// what they do when it runs out, their rocket, and their death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/ai/StaticEnemy.h"
#include "game/ai/StaticEnemyBullet.h"
#include "game/core/GameSession.h"
#include "game/meta/AchievementsManager.h"
#include "game/player/Health.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/OffScreenIndicatorPoint.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "tests/game/ai/GangsterStreet.h"

namespace {

using Orvane::StaticEnemy;
using testsupport::GangsterStreet;

// The listener captures this, so the destructor has to detach it with the same null owner and name
// it was added under. If the two names drift apart, the session's event would go on calling into a
// counter that is gone.
struct KillCounter {
    int kills = 0;
    KillCounter() {
        Orvane::GameSession::Current().enemyKilled.Add(nullptr, "test kills", [this] { ++kills; });
    }
    ~KillCounter() { Orvane::GameSession::Current().enemyKilled.Remove(nullptr, "test kills"); }
};

// One hit of 1000 is meant to finish any of these enemies whatever health they start with. The
// object must carry an ObjectHealth itself, since the result of the lookup is used unchecked.
void Kill(platform::GameObject& o) {
    o.GetComponent<Orvane::ObjectHealth>()->TakeDamage(
        Orvane::Damage{.value = 1000, .weapon = Orvane::Enum::InventoryType::AWP});
}

// A stand-in commando: a capsule tagged "Player" with a Health of 1000 (and, like the real one, a
// second collider, so a rocket touches two at once).
platform::GameObject& MakePlayer(platform::World& w, glm::vec3 at, bool withHealth = true) {
    platform::GameObject& p = w.Create("player");
    p.tag = "Player";
    p.layer = platform::Physics::NameToLayer("Player");
    p.transform().SetPosition(at);
    // From here on, body is whichever object carries the main collider and the Health: the root by
    // default, a child when withHealth is false. The caller gets the root back in both cases.
    platform::GameObject* body = &p;
    if (!withHealth) {
        // The root has no Health; its only collider (and a Health) sit on a child.
        body = &w.Create("body", &p.transform());
        body->tag = "Player";
        body->layer = p.layer;
        body->AddComponent<Health>().health = 1000;
    } else {
        p.AddComponent<Health>().health = 1000;
    }
    // The centre sits at half the height, so the position a test passes in is the position of the
    // feet, which is where the alert ring is later expected.
    auto& capsule = body->AddComponent<platform::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    // The chest hangs from the root on the HitBox layer, without a tag or a Health of its own. Its
    // box spans heights 1.05 to 1.55, overlapping the capsule.
    platform::GameObject& chest = w.Create("chest", &p.transform());
    chest.layer = platform::Physics::NameToLayer("HitBox");
    chest.transform().SetLocalPosition({0, 1.3f, 0});
    chest.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.5f, 0.5f, 0.4f));
    return p;
}

// The search goes through the children, so it works for both shapes that MakePlayer builds. A
// missing Health gives -1, which no test expects and so cannot pass for a real reading.
float HealthOf(platform::GameObject& p) {
    Health* h = p.GetComponentInChildren<Health>();
    return h ? h->health : -1;
}

// A roof with a static enemy at the origin facing +z, the commando 20 m ahead, a wall between them
// that can be put up, and the HUD.
struct Roof {
    GangsterStreet s;
    StaticEnemy* enemy = nullptr;
    platform::GameObject* player = nullptr;
    platform::GameObject* wall = nullptr;
    Orvane::GamePlayUI* hud = nullptr;

    // The enemy is spawned last, into a scene that already has its HUD, wall and player. When the
    // template cannot be spawned the pointer stays null, which is why each test asserts it before
    // doing anything else.
    explicit Roof(const char* templateName = "enemies/Sniper", bool playerHealth = true) {
        hud = &s.world.Create("hud").AddComponent<Orvane::GamePlayUI>();
        wall = &s.world.Create("wall");
        // Halfway between the two, the wall covers x from -3 to 3 and heights from -1 to 3, enough
        // to block the straight line to the player. It stays inactive until a test wants cover.
        wall->transform().SetPosition({0, 1, 10});
        wall->AddComponent<platform::BoxCollider>().SetSize(glm::vec3(6, 4, 0.5f));
        wall->SetActive(false);
        player = &MakePlayer(s.world, {0, 0, 20}, playerHealth);
        platform::GameObject* o = s.Spawn(templateName);
        enemy = o ? o->GetComponent<StaticEnemy>() : nullptr;
    }
    // This is a jump, not a walk: the player is at the new place at once, without passing through
    // the points between.
    void MovePlayer(glm::vec3 to) { player->transform().SetPosition(to); }
};

}  // namespace

// Two seconds is well inside the five-second count, so everything that shows a count in progress
// must be on while the player is still unhurt. The tolerance of 0.1 leaves room for the first
// frames, before the aim has reached him.
TEST(StaticEnemy, TheCountdownRunsOnTheHudWhileHisAimReachesThePlayer) {
    Roof r;
    ASSERT_NE(r.enemy, nullptr);
    r.s.Seconds(2);
    EXPECT_TRUE(r.enemy->IsAlert);
    EXPECT_TRUE(r.enemy->timerRunning());
    EXPECT_NEAR(r.enemy->exposure(), 2, 0.1f);
    EXPECT_TRUE(r.hud->timerVisible());
    // The line ends on the player, and the ring sits at his feet.
    EXPECT_LT(glm::distance(r.enemy->lineEnd(), glm::vec3(0, 1, 20)), 1.5f);
    // The ring is a child looked up by name. The conditional turns a missing child into null, so
    // the assertion below reports it instead of the test crashing.
    platform::GameObject* ring = r.enemy->transform().Find("AlertRing")
                                     ? &r.enemy->transform().Find("AlertRing")->gameObject()
                                     : nullptr;
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeSelf());
    // World position is compared here because the ring, although a child of the enemy at the
    // origin, has to lie 20 m away under the player.
    EXPECT_LT(glm::distance(ring->transform().position(), glm::vec3(0, 0, 20)), 1e-3f);
    EXPECT_EQ(HealthOf(*r.player), 1000) << "fired before the count ran out";
}

// Each way of breaking the line gets its own Roof, four seconds into the count, so one second is
// left when it is interrupted. The two cases he survives then go on to show that the old four
// seconds are forgotten.
TEST(StaticEnemy, TheCountdownResetsWhenTheLineBreaksWhenTheAlertEndsAndOnDeath) {
    enum class Break { Cover, LeaveSphere, Death };
    for (auto [how, label] :
         std::vector<std::pair<Break, const char*>>{{Break::Cover, "behind a wall"},
                                                    {Break::LeaveSphere, "out of his sphere"},
                                                    {Break::Death, "his death"}}) {
        SCOPED_TRACE(label);
        Roof r;
        ASSERT_NE(r.enemy, nullptr);
        r.s.Seconds(4);
        ASSERT_TRUE(r.enemy->timerRunning());
        switch (how) {
            case Break::Cover:
                r.wall->SetActive(true);
                break;
            case Break::LeaveSphere:
                // At 70 m the player is still straight ahead with the wall down, so distance is
                // the only thing that has changed.
                r.MovePlayer({0, 0, 70});
                break;
            case Break::Death:
                Kill(r.enemy->gameObject());
                break;
        }
        // A few frames are enough for the change to be noticed, and far too few for the count to
        // run out by itself and blur the result.
        r.s.Frames(3);
        EXPECT_FALSE(r.enemy->timerRunning());
        EXPECT_FALSE(r.hud->timerVisible()) << "the HUD timer still shows his count";
        // A dead enemy cannot start a new count, so the second half applies to the other two cases
        // only.
        if (how == Break::Death) continue;
        // Back in his aim: the count starts again from the full five seconds.
        r.wall->SetActive(false);
        // The player goes back for both cases, though only one moved him. The 4.5 seconds that
        // follow would make 8.5 with the earlier 4, well past the limit of five. Full health at
        // the end therefore proves a fresh count.
        r.MovePlayer({0, 0, 20});
        r.s.Seconds(4.5f);
        EXPECT_TRUE(r.enemy->timerRunning());
        EXPECT_LT(r.enemy->exposure(), 4.6f);
        EXPECT_EQ(HealthOf(*r.player), 1000) << "the earlier exposure counted on";
    }
}

// Each hit takes 100. The first falls at five seconds, leaving 900 at 5.2; those at six and seven
// leave 700 at 7.2. The extra 0.2 keeps the checks away from the instant of a shot.
TEST(StaticEnemy, WhenTheCountRunsOutASniperHitsAtOnceAndAgainEverySecond) {
    Roof r;
    ASSERT_NE(r.enemy, nullptr);
    r.s.Seconds(5.2f);
    EXPECT_TRUE(r.enemy->timerEnded());
    EXPECT_EQ(HealthOf(*r.player), 900);
    r.s.Seconds(2);
    EXPECT_EQ(HealthOf(*r.player), 700);
    // Behind cover he stops, and the count starts over.
    r.wall->SetActive(true);
    // At one shot a second, three more would have landed in this time and left 400. Holding at 700
    // shows that cover stops the firing and not just the next count.
    r.s.Seconds(3);
    EXPECT_EQ(HealthOf(*r.player), 700);
    EXPECT_FALSE(r.enemy->timerEnded());
}

// The end of the mission holds back the shot, not the count: the timer still runs out, and the
// player keeps full health although eight seconds would have brought at least three hits.
TEST(StaticEnemy, NobodyIsShotOnceTheMissionHasEnded) {
    Roof r;
    ASSERT_NE(r.enemy, nullptr);
    Orvane::GameSession::Current().gameEnd = true;
    r.s.Seconds(8);
    // The flag is set back before the checks, so a failed expectation does not leave the session
    // marked as ended.
    Orvane::GameSession::Current().gameEnd = false;
    EXPECT_TRUE(r.enemy->timerEnded());
    EXPECT_EQ(HealthOf(*r.player), 1000);
}

// The shot is applied to the Health on the target's root and does not search below it. Here the
// only Health is on the child, where HealthOf can still read it, so an unchanged 1000 means the
// hits found nothing to hurt.
TEST(StaticEnemy, ATargetWhoseRootHasNoHealthTakesNothing) {
    Roof r("enemies/Sniper", false);
    ASSERT_NE(r.enemy, nullptr);
    r.s.Seconds(8);
    EXPECT_TRUE(r.enemy->timerEnded()) << "he never got to fire";
    EXPECT_EQ(HealthOf(*r.player), 1000) << "the shot went to a Health below the root";
}

TEST(StaticEnemy, ARocketGunnerLaunchesARocketThatHitsThePlayerOnce) {
    Roof r("enemies/RocketGunner");
    ASSERT_NE(r.enemy, nullptr);
    r.s.Seconds(5.1f);
    // At 5.1 seconds the count has just ended, so exactly one rocket is in flight and the player,
    // 20 m away, has not been reached.
    std::vector<Orvane::StaticEnemyBullet*> rockets =
        r.s.world.FindObjectsOfType<Orvane::StaticEnemyBullet>();
    ASSERT_EQ(rockets.size(), 1u);
    EXPECT_EQ(HealthOf(*r.player), 1000) << "a rocket is not an instant hit";
    // 20 m at 10 m/s: it arrives two seconds after launch, before the next one.
    r.s.Seconds(2.4f);
    // The rocket meets both the capsule and the chest box, yet takes 100 once. Counting each
    // collider would leave 800.
    EXPECT_EQ(HealthOf(*r.player), 900);
}

TEST(StaticEnemyBullet, BurstsOnceOnWhatItMeetsAndPassesThroughNoHitMarkAndAlertSpheres) {
    // Name and tag are set separately because either can let a rocket through: the first case
    // passes by its tag, the second by its name, and the wall has neither. All three are the same
    // box, so shape plays no part.
    struct Case {
        const char* label;
        const char* name;
        const char* tag;
        bool passes;
    };
    for (const Case& c : std::vector<Case>{{"tagged NoHitMark", "Glass", "NoHitMark", true},
                                           {"an alert sphere", "AlertCollider", "Untagged", true},
                                           {"a wall", "Wall", "Untagged", false}}) {
        SCOPED_TRACE(c.label);
        GangsterStreet s;
        platform::GameObject& screen = s.world.Create(c.name);
        screen.tag = c.tag;
        // The screen covers heights -1 to 3 at z 4 and the rocket flies at 1.2, so it cannot miss.
        // At 10 m/s it meets the screen after about 0.4 s and the player after about 0.9 s.
        screen.transform().SetPosition({0, 1, 4});
        screen.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(4, 4, 0.3f));
        platform::GameObject& player = MakePlayer(s.world, {0, 0, 9});
        platform::GameObject* rocket = s.Spawn("weapons/EnemyRocket", {0, 1.2f, 0});
        ASSERT_NE(rocket, nullptr);
        auto* bullet = rocket->GetComponent<Orvane::StaticEnemyBullet>();
        // 0.6 s: past the screen, short of the player.
        s.Seconds(0.6f);
        // The burst comes about 0.2 s before this check, so the component has to outlive it for
        // hit() to be readable through the raw pointer. The pointer is not used again after the
        // longer run below.
        EXPECT_EQ(bullet->hit(), !c.passes);
        s.Seconds(2);
        // The player, beyond the screen, is struck once only if the rocket passed.
        EXPECT_EQ(HealthOf(player), c.passes ? 900 : 1000);
    }
}

// The target has no "Player" tag and no player Health, only an ObjectHealth, so this covers the
// other kind of damage a rocket can do. It takes the same 100, from 250 down to 150.
TEST(StaticEnemyBullet, AnArmouredTargetTakesItAsARocketLauncherHit) {
    GangsterStreet s;
    platform::GameObject& target = s.world.Create("crate");
    target.transform().SetPosition({0, 1, 4});
    target.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(2, 2, 2));
    auto& armour = target.AddComponent<Orvane::ObjectHealth>();
    // The starting health is set before the first frame runs; health() is read afterwards for what
    // is left.
    armour.Health = 250;
    ASSERT_NE(s.Spawn("weapons/EnemyRocket", {0, 1, 0}), nullptr);
    s.Seconds(2);
    EXPECT_EQ(armour.health(), 150);
}

TEST(StaticEnemy, HisDeathCountsOnceHidesHisLineAndArrowAndCountsTowardHisAchievement) {
    struct Case {
        const char* templateName;
        Orvane::Achievements::Type achievement;
    };
    // The gunner's death is counted under RescueMission, not under a type named after him. The
    // pairing is part of the expected behaviour and should not be evened out to match the names.
    for (const Case& c :
         std::vector<Case>{{"enemies/Sniper", Orvane::Achievements::Type::SniperEnemy},
                           {"enemies/RocketGunner", Orvane::Achievements::Type::RescueMission}}) {
        SCOPED_TRACE(c.templateName);
        Roof r(c.templateName);
        ASSERT_NE(r.enemy, nullptr);
        auto& achievements =
            r.s.world.Create("achievements").AddComponent<Orvane::Achievements::AchievementsManager>();
        // Declared after the roof, the counter is destroyed before it and so detaches while the
        // world still exists.
        KillCounter counter;
        int arrowsGone = 0;
        // The listener refers to the local arrowsGone, so it must be removed before the loop body
        // ends.
        Orvane::OffScreenIndicatorPoint::Hidden().Add(
            nullptr, "test arrows", [&](Orvane::OffScreenIndicatorPoint*) { ++arrowsGone; });
        r.s.Seconds(1);
        // The Ref can be tested after its object is destroyed, which the last check of the loop
        // relies on. A plain pointer could not tell a removed enemy from a living one.
        const platform::Ref<platform::GameObject> enemy(&r.enemy->gameObject());
        platform::LineRenderer* line = enemy->GetComponentInChildren<platform::LineRenderer>();
        ASSERT_NE(line, nullptr);
        Kill(*enemy);
        // Kill has already brought about his death; this second message checks that it is handled
        // once. Without that, the kill and the achievement would each read 2.
        enemy->SendMessage("Death");
        r.s.Frames(2);
        EXPECT_EQ(counter.kills, 1);
        EXPECT_EQ(achievements.progress(c.achievement), 1);
        EXPECT_FALSE(line->gameObject().activeSelf());
        EXPECT_EQ(enemy->GetComponentInChildren<Orvane::OffScreenIndicatorPoint>(true), nullptr);
        EXPECT_EQ(arrowsGone, 1) << "his off-screen arrow was not taken down";
        Orvane::OffScreenIndicatorPoint::Hidden().Remove(nullptr, "test arrows");
        EXPECT_EQ(enemy->layer, 0);
        // He died one second into his count. These four seconds and the two frames above carry it
        // just past five, when he would have fired had it gone on.
        r.s.Seconds(4);
        EXPECT_EQ(HealthOf(*r.player), 1000) << "a dead man fired";
        // This brings the time since his death to a little over 5.5 seconds, past the five after
        // which he is removed.
        r.s.Seconds(1.5f);
        EXPECT_FALSE(enemy) << "not removed five seconds after his death";
    }
}

TEST(StaticEnemy, TheRealCommandoIsSeenAimedAtAndShotThroughHisOwnColliders) {
    for (const char* name : {"enemies/Sniper", "enemies/RocketGunner"}) {
        SCOPED_TRACE(name);
        GangsterStreet s;
        auto& hud = s.world.Create("hud").AddComponent<Orvane::GamePlayUI>();
        platform::GameObject* commando = s.Spawn("Player", {0, 0, 20});
        ASSERT_NE(commando, nullptr);
        auto* health = commando->GetComponent<Health>();
        // Invincible has to be off, or the final comparison might see no loss of health even
        // though the shots arrive.
        health->Invincible = false;
        platform::GameObject* o = s.Spawn(name, {0, 0, 0});
        ASSERT_NE(o, nullptr);
        auto* enemy = o->GetComponent<StaticEnemy>();
        s.Seconds(2);
        EXPECT_TRUE(enemy->IsAlert);
        EXPECT_TRUE(enemy->timerRunning()) << "his aim never reached the commando";
        EXPECT_TRUE(hud.timerVisible());
        // The reading is taken at two seconds, before any shot, and compared only as a drop, since
        // the template's starting health is not fixed here. Eight seconds in all leave a rocket
        // its two seconds of flight after the count ends at five.
        const float before = health->health;
        s.Seconds(6);
        EXPECT_LT(health->health, before) << "the commando was never hurt";
    }
}
