// The gangsters who come by gunship and van: the door gunner's shots, the helicopter's approach,
// retreat and fall, the van's drive and its riders, and that every one of them counts as one kill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/ai/GangsterAttack.h"
#include "game/ai/GangsterBullet.h"
#include "game/ai/GangsterGunner.h"
#include "game/ai/GangsterHeli.h"
#include "game/ai/GangsterVan.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/missions/MissionHandler.h"
#include "game/player/Health.h"
#include "game/ui/GamePlayUI.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/ai/GangsterStreet.h"
#include "tests/support/GameplayStart.h"

namespace {

using Orvane::Missions::MissionHandler;
using testsupport::GangsterStreet;

// Counts the kills that reach the mission.
struct KillCounter {
    // Goes up by one for each enemyKilled event heard while this counter exists, whichever object
    // raised it, so a test must not let unrelated enemies die in the meantime.
    int kills = 0;
    KillCounter() {
        // The handler captures this, so a counter must stay where it was built. The tests create
        // it after their street, which means it unsubscribes before the world is torn down.
        Orvane::GameSession::Current().enemyKilled.Add(nullptr, "test kills", [this] { ++kills; });
    }
    // Removal uses the same null owner and key as the Add, which is how the entry is found again.
    // Without it the session would keep a handler pointing at a dead counter.
    ~KillCounter() { Orvane::GameSession::Current().enemyKilled.Remove(nullptr, "test kills"); }
};

void Kill(platform::GameObject& o) {
    // The damage goes straight to the armour with no ray or hit box involved, so the object needs
    // an ObjectHealth of its own; the pointer is not checked.
    o.GetComponent<Orvane::ObjectHealth>()->TakeDamage(
        Orvane::Damage{.value = 1000, .weapon = Orvane::Enum::InventoryType::AWP});
}

// Something to shoot at: a character (Health) with one hit box, a chest-high box, on the hit-box layer.
struct Dummy {
    platform::GameObject* root;
    Health* health;
    explicit Dummy(platform::World& w, glm::vec3 at) {
        root = &w.Create("dummy");
        root->transform().SetPosition(at);
        health = &root->AddComponent<Health>();
        health->health = 1000;
        platform::GameObject& box = w.Create("chest", &root->transform());
        box.layer = platform::Physics::NameToLayer("HitBox");
        // Centred 1 m up and 1.2 m tall, the box spans 0.4 to 1.6 m, which takes in the 1.4 m
        // muzzle height that MakeGunner uses.
        box.transform().SetLocalPosition({0, 1, 0});
        box.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.8f, 1.2f, 0.8f));
        auto& mark = box.AddComponent<Hitmark>();
        mark.HealthScript = health;
        // A multiplier of 1 lets tests count shots from lost health: a shot of damage 2 takes
        // exactly 2 points.
        mark.DamageMultiplier = 1;
    }
};

// A gunner standing on his own (a balcony gunman), armoured.
GangsterGunner& MakeGunner(platform::World& w, platform::Transform* parent, glm::vec3 at) {
    platform::GameObject& o = w.Create("gunner", parent);
    // The position is local: metres from the parent when there is one, such as a helicopter or
    // van, and world coordinates when the parent is null.
    o.transform().SetLocalPosition(at);
    o.AddComponent<Orvane::ObjectHealth>();
    auto& g = o.AddComponent<GangsterGunner>();
    platform::GameObject& muzzle = w.Create("muzzle", &o.transform());
    muzzle.transform().SetLocalPosition({0, 1.4f, 0.4f});
    g.bulletspawn = muzzle.transformRef();
    // With no spread the shots do not scatter, so the number of hits depends on the fire rate
    // alone.
    g.spreadRange = 0;
    return g;
}

// A helicopter 50 m from its hover point, with a door gunner and doors.
struct Heli {
    GangsterHeli* heli;
    GangsterGunner* gunner;
    platform::GameObject* doors;
    platform::GameObject* point;
    Heli(platform::World& w, glm::vec3 start, glm::vec3 hover, bool active = true) {
        point = &w.Create("hover");
        // A yaw of 90 degrees faces +x. The tests that start at a lower x with the same height and
        // z therefore fly in along the point's own facing and need no last turn.
        point->transform().SetPositionAndRotation(hover, platform::math::Euler(0, 90, 0));
        platform::GameObject& o = w.Create("heli");
        // The helicopter is kept inactive while its parts are put together, so it first becomes
        // active with its hover point, doors and gunner already set.
        o.SetActive(false);
        o.transform().SetPosition(start);
        o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(2.5f, 2.5f, 8));
        o.AddComponent<Orvane::ObjectHealth>();
        // The doors start at local z 0, and the tests read that as closed and kDoorsOpenZ as open.
        doors = &w.Create("doors", &o.transform());
        gunner = &MakeGunner(w, &o.transform(), {1, 0, 0});
        heli = &o.AddComponent<GangsterHeli>();
        heli->targetPoint = point->transformRef();
        heli->doors = doors;
        heli->gunner = gunner;
        // Passing false leaves the whole helicopter asleep, for a test in which a mission wave has
        // to wake it.
        if (active) o.SetActive(true);
    }
};

}  // namespace

TEST(GangsterGunner, FiresAtItsTargetEveryFireRateThroughTheHitBoxAndStopsWhenTold) {
    GangsterStreet s;
    Dummy target(s.world, {0, 0, 20});
    GangsterGunner& g = MakeGunner(s.world, nullptr, {0, 0, 0});
    g.target = target.root->transformRef();
    g.fireRate = 0.25f;
    g.damage = 2;
    s.Frames(1);
    g.Attack(true);
    // Shots at 0, 0.25, 0.5, 0.75 and 1 second make five, or 10 points, leaving 990. The tolerance
    // of 2.01 admits one shot more or less, since the last falls right on the edge of the second.
    s.Seconds(1.0f);
    // One shot at once, then one every quarter second.
    EXPECT_NEAR(target.health->health, 1000 - 2 * 5, 2.01f);
    EXPECT_LT(target.health->health, 1000);
    // The comma operator runs Attack(false) first and then reads the health, so the baseline
    // already includes every shot fired before the stop.
    const float afterStop = (g.Attack(false), target.health->health);
    s.Seconds(1.0f);
    EXPECT_EQ(target.health->health, afterStop) << "kept shooting after Attack(false)";
    EXPECT_FALSE(g.isFiring());
}

TEST(GangsterGunner, TurnsToFaceHisTargetWhileFiring) {
    GangsterStreet s;
    // The target lies along +x while an unrotated gunner faces +z, so he has to turn a full
    // quarter circle. The 0.99 limit below leaves him about 8 degrees of error.
    Dummy target(s.world, {20, 0, 0});
    GangsterGunner& g = MakeGunner(s.world, nullptr, {0, 0, 0});
    g.target = target.root->transformRef();
    s.Frames(1);
    g.Attack(true);
    s.Seconds(2);
    EXPECT_GT(glm::dot(g.transform().forward(), glm::vec3(1, 0, 0)), 0.99f);
    // The muzzle is 1.4 m up and the target's root is on the ground, so a gunner who tilted his
    // whole body to aim would show a forward vector with some y in it.
    EXPECT_NEAR(g.transform().forward().y, 0, 1e-4f) << "he turns about the vertical only";
}

TEST(GangsterGunner, DeathCountsOnceAndADeadGunnerNeverFiresAgain) {
    GangsterStreet s;
    KillCounter counter;
    Dummy target(s.world, {0, 0, 15});
    GangsterGunner& g = MakeGunner(s.world, nullptr, {0, 0, 0});
    g.target = target.root->transformRef();
    int died = 0, alerts = 0;
    g.Die.Add(nullptr, "test", [&] { ++died; });
    // Only calls that switch the alert on are counted; one that switches it off adds nothing.
    Orvane::GameSession::Current().enemyAlert.Add(nullptr, "test alert",
                                                  [&](bool on) { alerts += on ? 1 : 0; });
    s.Frames(1);
    g.Attack(true);
    s.Seconds(0.5f);
    alerts = 0;  // his shots at the dummy alerted too
    // Death is sent directly and twice, so the gunner's own handling has to ignore the repeat
    // instead of relying on his armour to send it once.
    g.gameObject().SendMessage("Death");
    g.gameObject().SendMessage("Death");
    EXPECT_EQ(counter.kills, 1);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(alerts, 1) << "his death puts the gang on alert";
    // The handler refers to a local variable, so it has to go before the test returns. The checks
    // above are all EXPECTs, which do not leave the test early and skip this line.
    Orvane::GameSession::Current().enemyAlert.Remove(nullptr, "test alert");
    const float health = target.health->health;
    g.Attack(true);
    s.Seconds(1);
    EXPECT_FALSE(g.isFiring()) << "Attack(true) woke a dead gunner";
    EXPECT_EQ(target.health->health, health);
}

TEST(GangsterHeli, FliesFiftyMetresInAboutFiveSecondsTurningInTheLastFiveThenOpensItsDoorsAndFires) {
    GangsterStreet s;
    Heli h(s.world, {0, 20, 0}, {50, 20, 0});
    // The hover point faces across the flight, so the last turn shows.
    h.point->transform().SetRotation(platform::math::Euler(0, 180, 0));
    // A negative value means not there yet. The first frame within a metre of the point sets it,
    // and later frames leave it and the recorded facing alone.
    float arrived = -1;
    bool facedThePointOnTheWay = true;
    glm::vec3 forwardOnArrival(0);
    for (float t = 0; t < 8; t += GangsterStreet::kFrame) {
        s.Frames(1);
        const float d = glm::distance(h.heli->transform().position(), h.point->transform().position());
        // The check stops at 5.5 m, half a metre before the last turn is due, so a frame on the
        // boundary cannot fail it. A single bad frame before that makes the flag false for good.
        if (d > 5.5f && arrived < 0)
            facedThePointOnTheWay =
                facedThePointOnTheWay && glm::dot(h.heli->transform().forward(), glm::vec3(1, 0, 0)) > 0.99f;
        // Coming within 1 m means 49 m flown, which at 10 m/s takes 4.9 seconds, the time expected
        // below. The loop still runs on to 8 seconds so that the doors and the gunner have time to
        // act.
        if (arrived < 0 && d < 1) {
            arrived = t;
            forwardOnArrival = h.heli->transform().forward();
        }
    }
    EXPECT_NEAR(arrived, 4.9f, 0.3f);
    EXPECT_TRUE(facedThePointOnTheWay);
    // A dot product above 0.9 is within about 26 degrees of the point's facing. At a metre out the
    // swing from +x to -z must be nearly finished, though not exact.
    EXPECT_GT(glm::dot(forwardOnArrival, glm::vec3(0, 0, -1)), 0.9f)
        << "did not swing into the point's facing";
    EXPECT_TRUE(h.heli->doorsOpen());
    EXPECT_NEAR(h.doors->transform().localPosition().z, GangsterHeli::kDoorsOpenZ, 1e-4f);
    EXPECT_TRUE(h.gunner->isFiring());
}

TEST(GangsterHeli, WhenItsGunnerDiesItClosesItsDoorsFliesAHundredMetresOnAndGoes) {
    GangsterStreet s;
    Heli h(s.world, {40, 20, 0}, {50, 20, 0});
    s.Seconds(3);
    ASSERT_TRUE(h.gunner->isFiring());
    // It hovers still until it leaves.
    const glm::vec3 leaving = h.heli->transform().position();
    // Position and heading are taken before the kill, because the way out is a straight line from
    // here and the end point is worked out from these two.
    const glm::vec3 ahead = h.heli->transform().forward();
    Kill(h.gunner->gameObject());
    s.Seconds(0.5f);
    EXPECT_NEAR(h.doors->transform().localPosition().z, GangsterHeli::kDoorsOpenZ, 1e-4f)
        << "it waits a second before closing";
    s.Seconds(1.5f);
    EXPECT_NEAR(h.doors->transform().localPosition().z, 0, 1e-4f) << "the doors stayed open";
    // Some 14 seconds have now passed since the gunner died, enough for the wait, the doors and
    // the hundred metres. The helicopter is switched off at the end, not destroyed, so its pointer
    // can still be read.
    s.Seconds(12);
    EXPECT_FALSE(h.heli->gameObject().activeSelf()) << "still flying";
    EXPECT_NEAR(glm::distance(h.heli->transform().position(), leaving + ahead * 100.0f), 0, 1.01f);
}

TEST(GangsterHeli, AHelicopterIsAlwaysWorthTwoKillsWhateverIsShotFirst) {
    enum class Order { GunnerFirst, HeliFirst, HeliThenGunnerSameFrame, GunnerThenHeliSameFrame, HeliTwice };
    const std::vector<std::pair<Order, const char*>> cases{
        {Order::GunnerFirst, "gunner, later the helicopter"},
        {Order::HeliFirst, "helicopter, later the gunner"},
        {Order::HeliThenGunnerSameFrame, "both in one frame, helicopter first"},
        {Order::GunnerThenHeliSameFrame, "both in one frame, gunner first"},
        {Order::HeliTwice, "the helicopter's Death twice"},
    };
    for (const auto& [order, label] : cases) {
        SCOPED_TRACE(label);
        // Each order gets a fresh world and counter, so kills from one case cannot leak into the
        // next.
        GangsterStreet s;
        KillCounter counter;
        Heli h(s.world, {45, 20, 0}, {50, 20, 0});
        s.Seconds(2);
        platform::GameObject& heli = h.heli->gameObject();
        platform::GameObject& gunner = h.gunner->gameObject();
        switch (order) {
            case Order::GunnerFirst:
                Kill(gunner);
                // A second is long enough for the first death to be fully handled, so the later
                // one meets an enemy that has already reacted, unlike in the same-frame cases.
                s.Seconds(1);
                Kill(heli);
                break;
            case Order::HeliFirst:
                Kill(heli);
                s.Seconds(1);
                Kill(gunner);
                break;
            case Order::HeliThenGunnerSameFrame:
                Kill(heli);
                Kill(gunner);
                break;
            case Order::GunnerThenHeliSameFrame:
                Kill(gunner);
                Kill(heli);
                break;
            case Order::HeliTwice:
                // Sending the message by hand reaches the helicopter twice, and nobody touches the
                // gunner. The checks below still want two kills and a dead gunner, so the hull's
                // death must take him along and its repeat must add nothing.
                heli.SendMessage("Death");
                heli.SendMessage("Death");
                break;
        }
        s.Seconds(1);
        // One kill is for the hull and one for the door gunner. A third would mean that someone
        // was counted again when shot after already going down.
        EXPECT_EQ(counter.kills, 2);
        EXPECT_TRUE(h.gunner->isDead());
        EXPECT_FALSE(h.gunner->isFiring());
    }
}

TEST(GangsterHeli, ShotDownItFallsAndIsRemovedFifteenSecondsLater) {
    GangsterStreet s;
    Heli h(s.world, {45, 20, 0}, {50, 20, 0});
    s.Seconds(2);
    Kill(h.heli->gameObject());
    EXPECT_TRUE(h.heli->isDown());
    // A Ref turns false once its object is destroyed, which a plain pointer cannot show. After the
    // wreck is removed h.heli must not be used.
    const platform::Ref<platform::GameObject> heli(&h.heli->gameObject());
    const float height = heli->transform().position().y;
    s.Seconds(2);
    ASSERT_TRUE(heli);
    EXPECT_LT(heli->transform().position().y, height - 5) << "it did not fall";
    // With the two seconds above this makes 15.5, half a second past the removal time.
    s.Seconds(13.5f);
    EXPECT_FALSE(heli) << "the wreck was not removed";
}

TEST(GangsterHeli, ArrivingWithItsGunnerAlreadyDeadItTurnsBackWithoutOpeningTheDoors) {
    GangsterStreet s;
    Heli h(s.world, {30, 20, 0}, {50, 20, 0});
    // Two frames in, the helicopter is still nearly 20 m from its hover point, so the gunner dies
    // well before the doors would open.
    s.Frames(2);
    Kill(h.gunner->gameObject());
    bool everOpen = false;
    // The limit is 1200 frames, or 20 seconds, and the loop ends sooner if the helicopter switches
    // itself off. Doors and gunner are checked on each frame so that even a brief opening is
    // caught.
    for (int i = 0; i < 60 * 20 && h.heli->gameObject().activeSelf(); ++i) {
        s.Frames(1);
        everOpen = everOpen || h.heli->doorsOpen();
        EXPECT_FALSE(h.gunner->isFiring());
    }
    EXPECT_FALSE(everOpen);
    EXPECT_FALSE(h.heli->gameObject().activeSelf()) << "it never left";
}

TEST(GangsterBullet, PassesThroughNoHitMarkAndAlertSpheresAndGoesAtAnythingElse) {
    struct Case {
        const char* label;
        const char* name;
        const char* tag;
        bool survives;
    };
    const std::vector<Case> cases{
        {"a wall", "Wall", "Untagged", false},
        {"tagged NoHitMark", "Glass", "NoHitMark", true},
        {"an alert sphere", "AlertCollider", "Untagged", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GangsterStreet s;
        platform::GameObject& wall = s.world.Create(c.name);
        wall.tag = c.tag;
        // The wall's near face is at z 4.75. At 10 m/s the tracer gets there in just under half a
        // second and would be at z 10 after the full second.
        wall.transform().SetPosition({0, 1, 5});
        wall.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(4, 4, 0.5f));
        platform::GameObject& tracer = s.world.Create("tracer");
        tracer.transform().SetPosition({0, 1, 0});
        auto& sphere = tracer.AddComponent<platform::SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(0.05f);
        tracer.AddComponent<GangsterBullet>().speed = 10;
        const platform::Ref<platform::GameObject> alive(&tracer);
        s.Seconds(1);
        // This has to be an ASSERT: a tracer that should have survived but is gone would otherwise
        // be dereferenced just below.
        ASSERT_EQ(static_cast<bool>(alive), c.survives);
        if (c.survives) {
            // The wall ends at z 5.25, so a position beyond 8 shows that the tracer came out of
            // the far side and kept going, and did not merely survive the contact.
            EXPECT_GT(alive->transform().position().z, 8) << "it stopped";
        }
    }
}

namespace {

// A 60 x 60 m nav-meshed yard with a van at one end, two riders aboard, a stop point 25 m on and a
// patrol of two points.
struct VanYard {
    // The street must be declared before nav, since members are built in order of declaration and
    // nav is a reference to a system added to this street's world.
    GangsterStreet s{80};
    platform::NavSystem& nav;
    GangsterVan* van = nullptr;
    platform::GameObject* stop = nullptr;
    platform::GameObject* patrol = nullptr;
    std::vector<GangsterAttack*> riders;
    GangsterGunner* gunner = nullptr;

    explicit VanYard(float stoppingDistance = 0) : nav(s.world.AddSystem<platform::NavSystem>()) {
        // The second vector holds half sizes: 30 each way gives the 60 m yard, and a centre at
        // -0.5 with half height 0.5 puts the top at y 0, level with the street's floor.
        nav.AddStaticBox({0, -0.5f, 0}, {30, 0.5f, 30});
        s.world.NotifySceneLoaded();
        stop = &s.world.Create("stop");
        // The van drives along +z from -15 to 10, but the stop faces +x, so parking properly takes
        // a quarter turn that the tests can see.
        stop->transform().SetPositionAndRotation({0, 0, 10}, platform::math::Euler(0, 90, 0));
        patrol = &s.world.Create("patrol");
        // Creation order matters: p0 becomes child 0 and p1 child 1, and a rider's enemyIndex is
        // compared with these child numbers.
        s.world.Create("p0", &patrol->transform()).transform().SetPosition({-8, 0, 14});
        s.world.Create("p1", &patrol->transform()).transform().SetPosition({8, 0, 14});
        platform::GameObject& o = s.world.Create("van");
        // As with the helicopter, the van stays inactive until its agent, obstacle, riders and
        // gunner are all connected; switching it on is the constructor's last step.
        o.SetActive(false);
        o.transform().SetPosition({0, 0, -15});
        auto& agent = o.AddComponent<platform::NavMeshAgent>();
        // Zero lets the van drive right up to its stop. A larger value makes it halt that many
        // metres short, which one test uses to keep the riders aboard.
        agent.stoppingDistance = stoppingDistance;
        agent.radius = 1.2f;
        auto& obstacle = o.AddComponent<platform::NavMeshObstacle>();
        for (int i = 0; i < 3; ++i) {
            platform::GameObject& r = s.world.Create("rider" + std::to_string(i), &o.transform());
            r.transform().SetLocalPosition({0.5f, 0.6f, -1.0f + i});
            auto& rider = r.AddComponent<GangsterAttack>();
            rider.enemy = "enemies/GangsterRifle";
            rider.waypoint = patrol->transformRef();
            rider.enemyIndex = i;  // the third one is past the last point
            riders.push_back(&rider);
        }
        gunner = &MakeGunner(s.world, &o.transform(), {0, 1.5f, 0});
        van = &o.AddComponent<GangsterVan>();
        van->targetPoint = stop->transformRef();
        van->agent = &agent;
        van->agentObstacle = &obstacle;
        for (auto* r : riders) van->attackers.push_back(r);
        van->gunner = gunner;
        o.SetActive(true);
    }
};

}  // namespace

TEST(GangsterVan, DrivesToItsStopTurnsIntoItsFacingAndParksAsAnObstacle) {
    VanYard y;
    y.s.Seconds(8);
    ASSERT_TRUE(y.van->parked());
    const glm::vec3 at = y.van->transform().position();
    // Height is left out: the vector holds only the ground offset from the stop at x 0, z 10.
    EXPECT_LT(glm::length(glm::vec2(at.x, at.z - 10)), 1.0f);
    EXPECT_GT(glm::dot(y.van->transform().forward(), glm::vec3(1, 0, 0)), 0.95f) << "not in its final facing";
    // Once parked, the van trades its agent for an obstacle. Both are checked because the two
    // parts sit on the same object and only one should be at work at a time.
    EXPECT_FALSE(y.van->agent->enabled());
    EXPECT_TRUE(y.van->agentObstacle->enabled());
}

TEST(GangsterVan, ItsRidersJumpOutNearTheStopAndBecomeSoldiersWalkingTheirPatrol) {
    VanYard y;
    float releasedAt = -1;
    for (int i = 0; i < 60 * 10 && releasedAt < 0; ++i) {
        y.s.Frames(1);
        // The distance is taken on the first frame that shows the release, and setting it ends the
        // loop. A length cannot be negative, so -1 is left only if the riders stayed aboard for
        // all ten seconds.
        if (y.van->ridersReleased())
            releasedAt =
                glm::length(glm::vec2(y.van->transform().position().x, y.van->transform().position().z - 10));
    }
    ASSERT_GE(releasedAt, 0) << "the riders never left";
    EXPECT_LT(releasedAt, 2.6f) << "they jumped too early";
    EXPECT_TRUE(y.gunner->isFiring()) << "the gunner opens fire with the release";
    // Two seconds give the jump time to end, when the rider's object is switched off and a soldier
    // stands in his place. The rider itself still exists, so replacement() can be asked for him.
    y.s.Seconds(2);
    for (size_t i = 0; i < y.riders.size(); ++i) {
        SCOPED_TRACE("rider " + std::to_string(i));
        GangsterAttack* rider = y.riders[i];
        EXPECT_FALSE(rider->gameObject().activeSelf()) << "the rider is still there";
        platform::GameObject* soldier = rider->replacement();
        ASSERT_NE(soldier, nullptr);
        EXPECT_TRUE(soldier->activeInHierarchy());
        auto* brain = soldier->GetComponent<TDKAI_Brain>();
        ASSERT_NE(brain, nullptr) << "not a full foot soldier";
        EXPECT_EQ(brain->waypointParent.get(), &y.patrol->transform());
        // Past the last point he takes the patrol's parent, as a wave enemy would.
        platform::Transform* expected =
            i < 2 ? y.patrol->transform().GetChild(static_cast<int>(i)) : &y.patrol->transform();
        EXPECT_EQ(brain->waypoint.get(), expected);
        EXPECT_LT(glm::distance(soldier->transform().position(), y.van->transform().position()), 5.0f)
            << "he did not land beside the van";
    }
}

TEST(GangsterVan, ARiderJumpsOnceAndAVanThatStopsShortOfTheWindowKeepsItsRiders) {
    // Halting 3 m out leaves the van beyond the 2.6 m within which the previous test expects the
    // release, so it parks with everyone still seated.
    VanYard y(3);
    y.s.Seconds(8);
    EXPECT_TRUE(y.van->parked());
    EXPECT_FALSE(y.van->ridersReleased());
    for (auto* r : y.riders) EXPECT_TRUE(r->isIdle());
    // A rider told twice jumps once: one soldier.
    y.riders[0]->Attack();
    y.riders[0]->Attack();
    y.s.Seconds(2);
    int soldiers = 0;
    // The other riders were never told to attack and the yard has no other soldiers, so any brain
    // found here came from rider 0. Two would mean that his second order spawned another man.
    for (TDKAI_Brain* b : y.s.world.FindObjectsOfType<TDKAI_Brain>()) soldiers += b ? 1 : 0;
    EXPECT_EQ(soldiers, 1);
}

TEST(GangsterHeli, InARunningMissionItsWaveWakesItAndShootingItDownCountsTwoKills) {
    platform::World world;
    platform::DataErrors errors;
    testsupport::SetUpCommandoWorld(world, errors);
    Generic& generic = testsupport::OpenGameplayStart(world, {});
    generic.gameData.gameType = Orvane::Enum::GameType::Assualt;
    // The mission number counts from one: 2 selects the second entry of gc.missions, which is
    // handlers[1] below.
    generic.gameData.detail.selectedMission.No = 2;
    world.BeginLoadBatch();
    platform::GameObject& player = world.Create("player");
    platform::GameObject& rig = world.Create("rig");
    world.Create("camera", &rig.transform());
    // The helicopter is created asleep and the test does not switch it on, so finding it active
    // later shows that the wave did it.
    Heli h(world, {45, 20, 0}, {50, 20, 0}, false);
    auto& gc = world.Create("controller").AddComponent<Orvane::GameController>();
    gc.mainPlayer = &player;
    gc.mainCamera = &rig;
    std::vector<MissionHandler*> handlers;
    for (int i = 0; i < 2; ++i) {
        platform::GameObject& o = world.Create("mission" + std::to_string(i + 1));
        // Both handlers start inactive and the test activates neither; that is left to the
        // controller, according to the selected mission.
        o.SetActive(false);
        auto& handler = o.AddComponent<MissionHandler>();
        // The gunship's wave lists it twice: it is worth two kills. A second, empty wave follows.
        MissionHandler::Wave wave;
        wave.currentType = MissionHandler::WaveType::DestroyHeli;
        for (int k = 0; k < 2; ++k) {
            MissionHandler::WaveEnemy e;
            // Both entries point at the same helicopter, so the wave has two enemies to count but
            // only one object to wake.
            e.enemyObject = &h.heli->gameObject();
            wave.waveEnemies.push_back(e);
        }
        handler.waves.push_back(wave);
        handler.waves.emplace_back();
        handlers.push_back(&handler);
        gc.missions.emplace_back(&handler);
    }
    world.Create("hud").AddComponent<Orvane::GamePlayUI>();
    world.EndLoadBatch();
    testsupport::RunGameTime(world, 1, 1.0f / 60);
    MissionHandler& mission = *handlers[1];
    ASSERT_TRUE(h.heli->gameObject().activeSelf()) << "its wave did not wake it";
    Kill(h.heli->gameObject());
    testsupport::RunGameTime(world, 0.5, 1.0f / 60);
    EXPECT_EQ(mission.KillCount(), 2);
    // The first mission lists the same helicopter in its own wave, so a count here would mean that
    // a mission nobody selected was also listening for kills.
    EXPECT_EQ(handlers[0]->KillCount(), 0);
}

TEST(GangTemplates, TheCommandosShotsReachEachArmouredGangstersOwnArmour) {
    struct Case {
        const char* templateName;
        glm::vec3 from, to;
        const char* armourOn;  // name of the object whose ObjectHealth the shot must reach
    };
    const std::vector<Case> cases{
        {"enemies/GangsterGunner", {0, 1.2f, 10}, {0, 1.2f, 0}, "GangsterGunner"},
        {"enemies/Sniper", {0, 1.2f, 10}, {0, 1.2f, 0}, "Sniper"},
        {"enemies/RocketGunner", {0, 1.2f, 10}, {0, 1.2f, 0}, "RocketGunner"},
        {"enemies/GangsterHeli", {0, 1.6f, 15}, {0, 1.6f, 0}, "GangsterHeli"},
        // The door gunner stands in the right-hand door: a shot from that side meets him, not the hull.
        {"enemies/GangsterHeli", {10, 1.8f, 0.3f}, {0, 1.8f, 0.3f}, "DoorGunner"},
        {"enemies/GangsterVan", {0, 1.2f, 15}, {0, 1.2f, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " from " + std::to_string(c.from.x) + "," +
                     std::to_string(c.from.z));
        GangsterStreet s;
        platform::GameObject* o = s.Spawn(c.templateName, {0, 0, 0});
        ASSERT_NE(o, nullptr);
        s.Frames(2);
        platform::RaycastHit hit;
        // The direction is normalised so that 30 is a length in metres; the farthest case starts
        // 15 m away. The mask is the one HitBoxes gives for shots, so the ray meets what a shot
        // would.
        ASSERT_TRUE(platform::Physics::Raycast(c.from, glm::normalize(c.to - c.from), hit, 30,
                                               HitBoxes::ShotLayers()))
            << "the shot passes through";
        // The search climbs from the object that was hit and stops at the nearest armour. That is
        // why a hit on the door gunner finds his own ObjectHealth before the helicopter's above
        // him.
        auto* armour = hit.gameObject()->GetComponentInParent<Orvane::ObjectHealth>();
        if (std::string(c.armourOn).empty()) {
            EXPECT_EQ(armour, nullptr) << "the van is not armoured, its gunner is";
            // The hit object must sit under the spawned van, so a ray that struck something else
            // without armour does not pass for a good result.
            EXPECT_TRUE(hit.transform()->IsChildOf(o->transform()));
            continue;
        }
        ASSERT_NE(armour, nullptr) << "hit " << hit.gameObject()->name << ", which has no armour";
        EXPECT_EQ(armour->gameObject().name, c.armourOn);
    }
}

TEST(GangTemplates, TheGunshipFliesInOpensItsDoorsAndItsGunnerHitsTheRealCommando) {
    GangsterStreet s;
    KillCounter counter;
    platform::GameObject* commando = s.Spawn("Player", {0, 0, 0});
    ASSERT_NE(commando, nullptr);
    Health* health = commando->GetComponent<Health>();
    const float full = health->health;
    platform::GameObject& hover = s.world.Create("hover");
    // Facing +x from z 14, the helicopter has its right side towards -z, where the commando stands
    // at the origin. The door gunner is in the right-hand door, so he gets a clear line of fire.
    hover.transform().SetPositionAndRotation({0, 8, 14}, platform::math::Euler(0, 90, 0));
    platform::GameObject* o = s.Spawn("enemies/GangsterHeli", {30, 8, 14});
    ASSERT_NE(o, nullptr);
    auto* heli = o->GetComponent<GangsterHeli>();
    heli->targetPoint = hover.transformRef();
    // The hover point is set before the order is given, because the template has no way to know an
    // object made by this test.
    heli->Attack();
    // The 30 m approach takes about 3 seconds at 10 m/s, which leaves some 2 seconds for the doors
    // and the first shots.
    s.Seconds(5);
    EXPECT_TRUE(heli->doorsOpen());
    ASSERT_TRUE(heli->gunner);
    EXPECT_TRUE(heli->gunner->isFiring());
    s.Seconds(3);
    EXPECT_LT(health->health, full) << "the door gunner never hit the commando";
    Kill(*o);
    s.Frames(2);
    // Only the helicopter was shot, so the second kill has to come from its door gunner going down
    // with it.
    EXPECT_EQ(counter.kills, 2);
}

TEST(GangTemplates, TheVanDrivesInAndItsTwoRidersBecomeRiflemenOnTheirPatrol) {
    VanYard y;  // for its nav mesh, stop point and patrol; the template van drives instead
    // The yard's own van is switched off with its riders and gunner, so it neither drives to the
    // same stop nor lets out soldiers of its own.
    y.van->gameObject().SetActive(false);
    platform::GameObject* o = y.s.Spawn("enemies/GangsterVan", {10, 0, -15});
    ASSERT_NE(o, nullptr);
    auto* van = o->GetComponent<GangsterVan>();
    van->targetPoint = y.stop->transformRef();
    // The patrol exists only in this scene, so each rider gets it by hand before the van sets off
    // and he hands it on to his soldier.
    for (auto& rider : van->attackers) rider->waypoint = y.patrol->transformRef();
    // The closed position is read before the order, and in the van's local space, so driving and
    // turning do not change it and only the sliding does.
    const glm::vec3 doorClosed = van->slidingDoor->transform().localPosition();
    van->Attack();
    y.s.Seconds(9);
    EXPECT_TRUE(van->parked());
    EXPECT_TRUE(van->ridersReleased());
    // The door slides backwards along the van's length, so its local z ends up smaller by exactly
    // doorTravel.
    EXPECT_NEAR(van->slidingDoor->transform().localPosition().z, doorClosed.z - van->doorTravel, 1e-3f);
    // The count is settled first, because an empty list would let the loop below pass without
    // checking a single rider.
    ASSERT_EQ(van->attackers.size(), 2u);
    for (auto& rider : van->attackers) {
        platform::GameObject* soldier = rider->replacement();
        ASSERT_NE(soldier, nullptr);
        auto* brain = soldier->GetComponent<TDKAI_Brain>();
        ASSERT_NE(brain, nullptr);
        EXPECT_EQ(brain->waypointParent.get(), &y.patrol->transform());
    }
    EXPECT_TRUE(van->gunner && van->gunner->isFiring());
}
