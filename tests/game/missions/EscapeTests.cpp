// The escape objective: the gangster who cannot be hurt until his last leg, and the helicopter he
// boards at the end of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RescueWorld.h"
#include "game/missions/EnemyEscape.h"
#include "game/missions/HelicopterRemoter.h"
#include "game/weapons/ObjectHealth.h"

using namespace rescue_test;
using Orvane::ObjectHealth;
using Orvane::Mission::EnemyEscape;
using Orvane::Mission::HelicopterRemoter;

namespace {

// At 40 a hit, full health of 100 drops to 60, then 20, and the third shot kills.
constexpr Orvane::Damage kRifleShot{.value = 40, .distance = 10, .weapon = Orvane::Enum::InventoryType::AK47};

// Parks a helicopter at (20, 0, 20) in the rescue world. A test then either calls Gangster() to
// send a man running to it, or Fly() to launch it directly. In the second case `boss`,
// `bossHealth` and `outline` stay null and `stops` stays empty.
struct EscapeScene : RescueWorld {
    HelicopterRemoter* heli = nullptr;
    ObjectHealth* heliHealth = nullptr;
    platform::GameObject* effect = nullptr;
    platform::Transform* seat = nullptr;
    EnemyEscape* boss = nullptr;
    ObjectHealth* bossHealth = nullptr;
    platform::GameObject* outline = nullptr;
    platform::Ref<platform::GameObject> outlineRef;  // reads as gone once it is destroyed
    std::vector<platform::Transform*> stops;

    explicit EscapeScene(bool withTarget = true) {
        platform::GameObject& h = world.Create("helicopter");
        h.transform().SetPosition({20, 0, 20});
        heliHealth = &h.AddComponent<ObjectHealth>();
        heliHealth->WeaponList = {Orvane::Enum::InventoryType::RPG};
        heli = &h.AddComponent<HelicopterRemoter>();
        seat = &world.Create("seat", &h.transform()).transform();
        seat->SetLocalPosition({0, 1, 0.5f});
        heli->pilotSeat = seat->gameObject().transformRef();
        effect = &world.Create("fire", &h.transform());
        // Off from the start, so finding it active later proves that the shooting down switched it
        // on.
        effect->SetActive(false);
        heli->destroyEffect = effect;
        // The target lies at the height where the climb ends, 10 m up and 60 m along z, so the
        // second phase is level flight.
        if (withTarget) heli->target = Point("away", {20, 10, 80}).gameObject().transformRef();
        world.Frame(0.02f);
    }

    // The gangster with legs to the given stops (run, wait `time` there), woken as his wave would.
    void Gangster(const std::vector<glm::vec3>& legs, float time = 0) {
        platform::GameObject& o = Walker("boss", {0, 0, 0}, false);
        bossHealth = &o.AddComponent<ObjectHealth>();
        // With every weapon allowed, a shot that does nothing on an early leg is stopped by his
        // own protection and not by a weapon filter.
        bossHealth->allWeapons = true;
        boss = &o.AddComponent<EnemyEscape>();
        outline = &world.Create("outline", &o.transform());
        boss->outLines = {outline};
        outlineRef = outline;
        for (size_t i = 0; i < legs.size(); ++i) {
            platform::Transform& t = Point("stop" + std::to_string(i), legs[i]);
            // Kept in route order, so `stops.back()` is the end of the last leg.
            stops.push_back(&t);
            EnemyEscape::Route r;
            r.movementType = EnemyEscape::MovementType::Run;
            r.target = t.gameObject().transformRef();
            r.waitType = EnemyEscape::WaitType::Cover;
            r.time = time;
            boss->routes.push_back(r);
        }
        boss->helicopter = heli;
        // He is switched on only after his routes, outline and helicopter are set, so his first
        // active frame already sees the complete setup.
        o.SetActive(true);
        world.Frame(0.02f);
    }
    // An empty object serves as the pilot, so the flight can be tested without a gangster running
    // his route first.
    void Fly() {
        platform::GameObject& pilot = world.Create("pilot");
        heli->pilot = &pilot;
        heli->Fly();
    }
    // Steps the world by 0.02 s until `done` holds, testing it before each frame and once more
    // after the last. A condition that already holds costs no frame, and one met on the final
    // frame still counts.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += 0.02) {
            if (done()) return true;
            world.Frame(0.02f);
        }
        return done();
    }
    glm::vec3 HeliAt() const { return heli->transform().position(); }
};

}  // namespace

TEST(EnemyEscape, OnlyTheLastLegLeavesHimOpenToShots) {
    EscapeScene s;
    s.Gangster({{10, 0, 0}, {10, 0, 15}, {20, 0, 19}});
    for (int leg = 0; leg < 2; ++leg) {
        SCOPED_TRACE(leg);
        // `routeIndex` counts the legs begun: it is 1 while he runs the first leg, so `leg + 1`
        // means that leg is under way.
        ASSERT_TRUE(s.RunUntil([&] { return s.boss->routeIndex == leg + 1; }, 10));
        s.Run(0.5);  // well into the leg
        EXPECT_FALSE(s.boss->IsDanger);
        s.bossHealth->TakeDamage({.value = 500, .distance = 5, .weapon = Orvane::Enum::InventoryType::AK47});
        EXPECT_FLOAT_EQ(s.bossHealth->health(), 100);
        EXPECT_FALSE(s.boss->isDead());
        EXPECT_EQ(s.won, 0);
    }
    ASSERT_TRUE(s.RunUntil([&] { return s.boss->IsDanger; }, 10));
    s.world.Frame(0.02f);  // the highlight goes at the end of the frame
    EXPECT_FALSE(s.outlineRef);
    s.bossHealth->TakeDamage(kRifleShot);
    EXPECT_FLOAT_EQ(s.bossHealth->health(), 60);
    s.bossHealth->TakeDamage(kRifleShot);
    s.bossHealth->TakeDamage(kRifleShot);
    EXPECT_TRUE(s.boss->isDead());
    EXPECT_EQ(s.won, 1);
    // The last leg is about 10.8 m, under 3 s at 4 m/s, so ten seconds would be enough for him to
    // board if death did not stop him.
    s.Run(10);
    EXPECT_FALSE(s.boss->IsEscaped);
    EXPECT_FALSE(s.heli->isFlying());
    EXPECT_EQ(s.lost, 0);
}

TEST(EnemyEscape, TheDistanceReadOutCountsDownInWholeMetresOnTwoDigits) {
    EscapeScene s;
    s.Gangster({{0, 0, 6}, {0, 0, 24}});
    s.Run(0.15);
    EXPECT_EQ(s.boss->distanceShown(), "24");  // to the end of the whole route, not of the leg
    // The second leg starts at z = 6 with 18 m left. After 2.5 s at 4 m/s he has run 10 m, leaving
    // about 8, shown as "08"; the bounds below allow 2 m either way.
    ASSERT_TRUE(s.RunUntil([&] { return s.boss->routeIndex == 2; }, 5));
    s.Run(2.5);  // 4 m/s
    const std::string shown = s.boss->distanceShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], '0');
    EXPECT_GE(std::stoi(shown), 6);
    EXPECT_LE(std::stoi(shown), 10);
}

TEST(EnemyEscape, KilledAtTheEndOfHisLastLegHeWinsTheMissionAndNeverBoards) {
    EscapeScene s;
    s.Gangster({{10, 0, 0}, {20, 0, 18}}, 3);
    // The first leg takes 10 m / 4 m/s = 2.5 s and the pause lasts 3 s, until about 5.5 s. Both
    // samples, at 3.5 s and 5 s, therefore fall inside the pause.
    s.Run(3.5);
    const glm::vec3 firstStop = s.boss->transform().position();
    s.Run(1.5);  // pausing at the first stop, in cover
    EXPECT_LT(Flat(s.boss->transform().position(), firstStop), 0.05f);
    EXPECT_TRUE(s.boss->IsCover);
    EXPECT_EQ(s.boss->routeIndex, 1);
    // Now at 13 s: he left at about 5.5 s, arrived near 10.7 s and waits until about 13.7 s, so
    // the shot lands just before he would board.
    s.Run(8);  // on (5.2 s), then waiting at the end of the last leg
    ASSERT_TRUE(s.boss->IsDanger);
    ASSERT_LT(Flat(s.boss->transform().position(), s.stops.back()->position()), 0.3f);
    s.bossHealth->TakeDamage({.value = 100, .distance = 5, .weapon = Orvane::Enum::InventoryType::Pistol});
    EXPECT_EQ(s.won, 1);
    s.Run(10);
    EXPECT_FALSE(s.boss->IsEscaped);
    EXPECT_FALSE(s.heli->isFlying());
    // Boarding switches his object off, so an active one is further proof that he stayed on the
    // ground.
    EXPECT_TRUE(s.boss->gameObject().activeSelf());
    EXPECT_EQ(s.lost, 0);
}

TEST(EnemyEscape, ReachingTheEndHeBoardsAndTheHelicopterTakesOff) {
    EscapeScene s;
    s.Gangster({{10, 0, 10}, {19, 0, 19}});
    // The two legs total about 27 m, just under 7 s. The flight needs a further 13.3 s or so,
    // which leaves the helicopter still in the air at 12 s.
    s.Run(12);
    EXPECT_TRUE(s.boss->IsEscaped);
    EXPECT_FALSE(s.boss->gameObject().activeSelf());
    EXPECT_EQ(s.boss->transform().parent(), s.seat);
    EXPECT_TRUE(s.heli->isFlying());
    EXPECT_GT(s.heli->rotorSpeed(), 0);
    EXPECT_EQ(s.hud->messageTitle(), "Destroy Helicopter");
    EXPECT_EQ(s.hud->messageText(), "Destroy Helicopter with Rocket Launcher");
    s.Run(11);  // the message stays up: nothing hides it
    EXPECT_TRUE(s.hud->messageVisible());
}

TEST(HelicopterRemoter, ParkedItCannotBeHurtAndItsRotorsStandStill) {
    EscapeScene s;
    s.heliHealth->TakeDamage({.value = 500, .distance = 5, .weapon = Orvane::Enum::InventoryType::RPG});
    EXPECT_FLOAT_EQ(s.heliHealth->health(), 100);
    EXPECT_EQ(s.heli->rotorSpeed(), 0);
    // Two seconds of climbing would lift it 6 m, far beyond the tolerance.
    s.Run(2);
    EXPECT_LT(glm::distance(s.HeliAt(), glm::vec3(20, 0, 20)), 1e-4f);
}

TEST(HelicopterRemoter, ClimbsTenMetresAtThreeThenFliesToItsTargetAtSixAndLoses) {
    EscapeScene s;
    s.Fly();
    s.Run(1);
    EXPECT_NEAR(s.HeliAt().y, 3, 0.1f);
    EXPECT_NEAR(Flat(s.HeliAt(), {20, 0, 20}), 0, 1e-3f);  // straight up
    // Ten metres at 3 m/s take 3.33 s, so at 3.4 s the climb has just ended.
    s.Run(2.4);
    EXPECT_NEAR(s.HeliAt().y, 10, 0.1f);
    const glm::vec3 top = s.HeliAt();
    s.Run(1);
    EXPECT_NEAR(glm::distance(s.HeliAt(), top), 6, 0.15f);
    EXPECT_EQ(s.lost, 0);
    // With the second already flown this makes 10.5 s, a little over the 10 s the distance needs.
    s.Run(9.5);  // 60 m at 6 m/s
    EXPECT_EQ(s.lost, 1);
    EXPECT_EQ(s.won, 0);
    EXPECT_TRUE(AdsManager::HasEvent("Failed_Enemy_Escape_On_Helicopter"));
    EXPECT_LT(glm::distance(s.HeliAt(), glm::vec3(20, 10, 80)), 1e-4f);
    EXPECT_FALSE(s.heli->isFlying());
}

TEST(HelicopterRemoter, ShotDownInEitherPhaseTheMissionIsWon) {
    // The climb ends at 3.33 s, so 1 s finds it 3 m up and 6 s finds it about 16 m along the level
    // flight.
    for (double when : {1.0, 6.0}) {  // climbing, then flying away
        SCOPED_TRACE(when);
        EscapeScene s;
        s.Fly();
        s.Run(when);
        const glm::vec3 hit = s.HeliAt();
        s.heliHealth->TakeDamage({.value = 60, .distance = 40, .weapon = Orvane::Enum::InventoryType::AK47});
        EXPECT_FALSE(s.heli->IsDestroy);  // only the rocket launcher hurts it
        s.heliHealth->TakeDamage({.value = 100, .distance = 40, .weapon = Orvane::Enum::InventoryType::RPG});
        EXPECT_TRUE(s.heli->IsDestroy);
        EXPECT_TRUE(s.effect->activeSelf());
        // In 0.1 s a helicopter still under way would cover 0.3 m climbing or 0.6 m flying, well
        // over the 0.01 m allowed below.
        s.Run(0.1);
        EXPECT_EQ(s.won, 1);
        EXPECT_EQ(s.lost, 0);
        EXPECT_FALSE(s.heli->isFlying());
        EXPECT_LT(glm::distance(s.HeliAt(), hit), 0.01f);  // it no longer flies on (it falls)
        s.Run(10.5);
        // The world is searched because `s.heli` is a raw pointer and must not be read once the
        // wreck is gone.
        EXPECT_TRUE(s.world.FindObjectsOfType<HelicopterRemoter>().empty());  // the wreck is removed
        EXPECT_EQ(s.lost, 0);
    }
}

TEST(HelicopterRemoter, WithNoTargetTheEscapeIsLostOnceItHasClimbed) {
    EscapeScene s(false);
    s.Fly();
    // At 3.2 s it is only 9.6 m up and nothing is decided yet; the next 0.3 s carries it past the
    // top at 3.33 s.
    s.Run(3.2);
    EXPECT_EQ(s.lost, 0);
    s.Run(0.3);
    EXPECT_EQ(s.lost, 1);
    EXPECT_TRUE(AdsManager::HasEvent("Failed_Enemy_Escape_On_Helicopter"));
    // It stops at the top of the climb, having nowhere to fly on to.
    EXPECT_NEAR(s.HeliAt().y, 10, 1e-4f);
}
