/*
 * Steps enemy brains through simulated frames on a bare floor and checks patrol, firing, death
 * reports, the reaction to a hit and finite outputs. Each test builds a fresh Floor, places an
 * enemy, sets up its surroundings by hand, runs the world and then reads the brain, gun or
 * position. GameSession::Current() and the Killed() event are reached statically rather than owned
 * by a Floor, so a test that changes them restores them before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "game/ai/TDKAI_Brain.h"
#include "game/core/GameSession.h"
#include "game/player/Health.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"

namespace {

constexpr float kFrame = 0.02f;

// A 40 x 40 m floor with a built nav mesh and one enemy on it.
struct Floor {
    Floor() : nav(world.AddSystem<platform::NavSystem>()) {
        nav.AddStaticBox({0, -0.5f, 0}, {40, 0.5f, 40});
        world.NotifySceneLoaded();
    }
    // The returned reference lets a test set waypoints, gun or target before the first frame runs.
    TDKAI_Brain& Enemy(glm::vec3 at) {
        platform::GameObject& o = world.Create("enemy");
        o.transform().SetPosition(at);
        o.AddComponent<platform::NavMeshAgent>();
        return o.AddComponent<TDKAI_Brain>();
    }
    // Steps whole frames until the summed time reaches the request, so one second is about 50
    // frames and float rounding may add one.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.Frame(kFrame);
    }
    // Must stay declared before nav: members initialise in declaration order, and nav is bound by
    // a call on world.
    platform::World world;
    platform::NavSystem& nav;
};

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

TEST(EnemyBrain, PatrolsItsPointsInOrderWithAPauseAtEachAndDoesNotStallAtTheFirst) {
    Floor f;
    platform::GameObject& parent = f.world.Create("patrol");
    const std::vector<glm::vec3> points{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}};
    for (size_t i = 0; i < points.size(); ++i)
        f.world.Create("p" + std::to_string(i), &parent.transform()).transform().SetPosition(points[i]);
    TDKAI_Brain& brain = f.Enemy({0, 0, 0});
    brain.waypointParent = parent.transformRef();
    // Visits in order of arrival near each point.
    std::vector<int> visits;
    // The straight legs to points 0, 1, 2 and back to 0 come to about 82 m, so 80 s leaves room
    // for the pauses only if the enemy walks well above 1 m/s.
    for (float t = 0; t < 80; t += kFrame) {
        f.world.Frame(kFrame);
        const glm::vec3 at = brain.transform().position();
        // The points lie at least 20 m apart, so the 3 m circles never overlap. Comparing with the
        // last entry counts a long pause once, and a full lap gives 0, 1, 2, 0.
        for (int i = 0; i < 3; ++i)
            if (Flat(at, points[i]) < 3 && (visits.empty() || visits.back() != i)) visits.push_back(i);
    }
    // An assert, because the indexing below would read past the end of a shorter list.
    ASSERT_GE(visits.size(), 4u) << "the enemy stalled";
    EXPECT_EQ(visits[0], 0);
    EXPECT_EQ(visits[1], 1);
    EXPECT_EQ(visits[2], 2);
    EXPECT_EQ(visits[3], 0);
    EXPECT_TRUE(brain.aimMode) << "after the first point it carries the weapon aimed";
}

TEST(EnemyBrain, AWaveEnemyStartingAtItsPointMovesOnAfterOnePause) {
    Floor f;
    platform::GameObject& parent = f.world.Create("patrol");
    f.world.Create("p0", &parent.transform()).transform().SetPosition({0, 0, 0});
    f.world.Create("p1", &parent.transform()).transform().SetPosition({15, 0, 0});
    TDKAI_Brain& brain = f.Enemy({0, 0, 0});
    brain.waypointParent = parent.transformRef();
    brain.waypoint = parent.transform().GetChild(0)->gameObject().transformRef();
    brain.SetWaypointIndex(0);
    // These 13.5 s must hold the pause at p0 and over 12 m of the 15 m walk, so a second pause
    // eats into the walking time.
    f.Run(5.5f + 8);
    EXPECT_LT(Flat(brain.transform().position(), {15, 0, 0}), 3) << "held its first point twice over";
}

TEST(EnemyBrain, FiresOnlyInRangeInSightAndOnceThePlayerHasShownHostility) {
    struct Case {
        float distance;
        bool inSight, alertFlag, fires;
    };
    // Only the second case meets every condition; each of the others breaks exactly one: the
    // session flag, the distance, then sight.
    for (const Case c : {Case{30, true, false, false}, Case{30, true, true, true},
                         Case{45, true, true, false}, Case{30, false, true, false}}) {
        Floor f;
        platform::GameObject& player = f.world.Create("player");
        player.transform().SetPosition({c.distance, 0, 0});
        TDKAI_Brain& brain = f.Enemy({0, 0, 0});
        platform::GameObject& gun = f.world.Create("gun", &brain.transform());
        auto& info = gun.AddComponent<WeaponInfo>();
        info.fireRate = 0.1f;
        brain.Gun = gun.transformRef();
        brain.Target = player.transformRef();
        brain.waypoint = brain.gameObject().transformRef();
        // Set by hand in place of sight, since this enemy has no sight component.
        brain.IsAlert = c.inSight;
        Orvane::GameSession::Current().alertEnemy = c.alertFlag;
        f.Run(1.0f);
        EXPECT_EQ(brain.fireMode, c.fires) << c.distance << " " << c.inSight << " " << c.alertFlag;
        EXPECT_EQ(info.AmmoLeft < 30, c.fires) << c.distance << " " << c.inSight << " " << c.alertFlag;
        EXPECT_EQ(info.GunUser.get(), &brain.gameObject());
        // Reset on each pass so the flag does not leak into later tests.
        Orvane::GameSession::Current().alertEnemy = false;
    }
}

TEST(EnemyBrain, ADeathFromAShotABlastAndAMessageInOneFrameIsReportedOnce) {
    Floor f;
    int reports = 0;
    TDKAI_Brain::Killed().Add(nullptr, "count", [&](TDKAI_Brain*) { ++reports; });
    TDKAI_Brain& brain = f.Enemy({0, 0, 0});
    auto& health = brain.gameObject().AddComponent<Health>();
    f.Run(0.1f);
    // Both hits and the message land with no frame between them, so the brain gets three possible
    // causes of death before its next update.
    health.Takedamage(60);
    health.Takedamage(60);
    brain.gameObject().SendMessage("Death");
    f.Run(1.0f);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(brain.IsDead());
    // The handler captures a local by reference and must be gone before the test returns.
    TDKAI_Brain::Killed().Remove(nullptr, "count");
}

TEST(EnemyBrain, AHitTurnsAnUnawareEnemyOnTheMainPlayerOnceAndItRunsAtSeven) {
    Floor f;
    platform::GameObject& player = f.world.Create("player");
    player.transform().SetPosition({20, 0, 0});
    Orvane::GameSession::Current().mainPlayer = &player;
    TDKAI_Brain& brain = f.Enemy({0, 0, 0});
    auto& health = brain.gameObject().AddComponent<Health>();
    f.Run(0.1f);
    health.Takedamage(5);
    // Checked without running a frame, so the hit has to set the target within the damage call
    // itself.
    EXPECT_EQ(brain.Target.get(), &player.transform());
    EXPECT_FLOAT_EQ(brain.RunSpeed, 7);
    brain.Alert();
    EXPECT_FLOAT_EQ(brain.RunSpeed, 7);
    f.Run(3);
    EXPECT_LT(Flat(brain.transform().position(), {20, 0, 0}), 19) << "heads for the player";
    // The player belongs to this Floor's world, so the session must let go of it before that world
    // is destroyed.
    Orvane::GameSession::Current().mainPlayer.reset();
}

TEST(EnemyBrain, NoNonFiniteValueWhilePausedOrWithATargetOnTopOfIt) {
    Floor f;
    platform::GameObject& player = f.world.Create("player");
    TDKAI_Brain& brain = f.Enemy({0, 0, 0});
    player.transform().SetPosition({0, 0, 0});
    brain.Target = player.transformRef();
    // Zero-length frames come both before any movement and after it; a speed taken as distance
    // over time would be 0/0 here, and a target at the same spot gives a direction of zero length.
    for (int i = 0; i < 20; ++i) f.world.Frame(0.0f);
    f.Run(0.5f);
    for (int i = 0; i < 20; ++i) f.world.Frame(0.0f);
    for (float v : {brain.Angle, brain.AngleY, brain.Turn, brain.instantaneousSpeed})
        EXPECT_TRUE(std::isfinite(v));
    const glm::vec3 p = brain.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}
