// The rescue objectives: the SUV called at a mission's end, the hostage against the countdown, and
// the friend who moves one leg per wave.
#include <gtest/gtest.h>

#include <vector>

#include "RescueWorld.h"
#include "game/missions/HostageRescue.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionRescueVehicle.h"
#include "game/missions/PlayerFriend.h"
#include "platform/nav/NavMeshObstacle.h"

using namespace rescue_test;
using Orvane::Mission::HostageRescue;
using Orvane::Mission::PlayerFriend;
using Orvane::Missions::MissionRescueVehicle;

namespace {

// A yard with one vehicle and the two ends of its drive. The car carries both an agent to drive
// with and an obstacle to stand as, and the tests check that only the fitting one is enabled.
struct VehicleScene : RescueWorld {
    MissionRescueVehicle* vehicle = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    platform::NavMeshObstacle* obstacle = nullptr;
    platform::GameObject* marker = nullptr;
    platform::Transform* start = nullptr;
    platform::Transform* target = nullptr;

    VehicleScene() {
        platform::GameObject& car = world.Create("suv");
        car.SetActive(false);  // parked out of the way until a mission calls it
        agent = &car.AddComponent<platform::NavMeshAgent>();
        agent->radius = 1.0f;
        agent->stoppingDistance = 1.5f;
        agent->acceleration = 12;
        agent->angularSpeed = 240;
        obstacle = &car.AddComponent<platform::NavMeshObstacle>();
        obstacle->size = {2, 2, 4.5f};
        vehicle = &car.AddComponent<MissionRescueVehicle>();
        // The marker is a child of the car, so it travels with it. The tests read its own active
        // flag, which stays off until the car has parked.
        marker = &world.Create("marker", &car.transform());
        marker->SetActive(false);
        vehicle->indicatorPoint = marker;
        start = &Point("start", {-35, 0, -20}, 0);
        target = &Point("meet", {25, 0, 15}, 90);  // the meeting point faces +X
    }
};

}  // namespace

TEST(RescueVehicle, TouchedBeforeItIsCalledNothingHappensAfterItArrivesTheMissionIsWon) {
    VehicleScene s;
    EXPECT_FALSE(s.vehicle->acceptsContact());
    // Neither a touch nor a direct MissionComplete may win before the call; the short run after
    // them gives a delayed win time to show.
    s.vehicle->OnPlayerContact(true);
    s.vehicle->MissionComplete();
    s.Run(0.1);
    EXPECT_EQ(s.won, 0);

    s.vehicle->RescueMission(s.start->gameObject().transformRef(), s.target->gameObject().transformRef());
    // The drive from (-35, -20) to (25, 15) is about 69 m in a straight line, so 30 s is enough
    // from an average of 2.3 m/s upwards.
    s.Run(30);
    ASSERT_TRUE(s.vehicle->hasArrived());
    EXPECT_TRUE(s.vehicle->acceptsContact());
    s.vehicle->OnPlayerContact(false);  // leaving is not touching
    EXPECT_EQ(s.won, 0);
    s.vehicle->OnPlayerContact(true);
    EXPECT_EQ(s.won, 1);
    EXPECT_EQ(s.lost, 0);
}

TEST(RescueVehicle, DrivesFromItsStartAndParksFacingTheMeetingPointsWayIgnoringASecondCall) {
    VehicleScene s;
    s.vehicle->RescueMission(s.start->gameObject().transformRef(), s.target->gameObject().transformRef());
    platform::Transform& car = s.vehicle->transform();
    EXPECT_TRUE(s.vehicle->gameObject().activeSelf());
    // No frame has run since the call, so RescueMission itself must put the car on its start
    // point.
    EXPECT_LT(Flat(car.position(), s.start->position()), 0.01f);
    EXPECT_TRUE(s.agent->enabled());
    EXPECT_FALSE(s.obstacle->enabled());  // it must not carve the road it is driving on

    s.Run(1);
    const float afterOneSecond = Flat(car.position(), s.start->position());
    EXPECT_GT(afterOneSecond, 1.0f);
    EXPECT_FALSE(s.marker->activeSelf());

    // A second call (another mission's points) changes nothing.
    platform::Transform& elsewhere = s.Point("elsewhere", {-30, 0, 30});
    s.vehicle->RescueMission(elsewhere.gameObject().transformRef(), elsewhere.gameObject().transformRef());
    EXPECT_GT(Flat(car.position(), s.start->position()), afterOneSecond - 0.01f);
    EXPECT_EQ(s.vehicle->destination().get(), s.target);

    s.Run(30);
    ASSERT_TRUE(s.vehicle->hasArrived());
    // With a stopping distance of 1.5 m the bound comes to 2.55 m: the car parks near the point,
    // not on it.
    EXPECT_LE(Flat(car.position(), s.target->position()), 1.0f + s.agent->stoppingDistance + 0.05f);
    const glm::vec3 facing = car.forward();
    // Height is dropped before normalizing, so only the heading counts. In (x, z) the vector (1,
    // 0) is +X, and a dot product above 0.98 allows about 11 degrees of error.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(facing.x, facing.z)), glm::vec2(1, 0)), 0.98f)
        << "facing " << facing.x << ", " << facing.z;
    EXPECT_TRUE(s.marker->activeSelf());
    EXPECT_FALSE(s.agent->enabled());
    EXPECT_TRUE(s.obstacle->enabled());
    EXPECT_TRUE(s.obstacle->carving());
}

TEST(RescueVehicle, EscapeHintHidesItselfAfterThreeSeconds) {
    VehicleScene s;
    platform::GameObject& hint = s.world.Create("hint");
    hint.SetActive(false);
    s.vehicle->escapeHint = &hint;
    s.vehicle->RescueMission(s.start->gameObject().transformRef(), s.target->gameObject().transformRef());
    s.vehicle->ShowEscapeHint();
    EXPECT_TRUE(hint.activeSelf());
    s.Run(2);
    s.vehicle->ShowEscapeHint();  // already shown: no second timer
    // This is 3.1 s after the first call. Had the second call, at 2 s, started the timer again,
    // the hint would stay up until 5 s and the check below would fail.
    s.Run(1.1);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_FALSE(s.vehicle->isHintShow);
}

namespace {

// Leaves a seated hostage whose countdown is running. The time and the target are set while the
// object is inactive, because waking it starts the countdown. Without a target, targetPoint stays
// unset and the hostage has nowhere to run.
HostageRescue& MakeHostage(RescueWorld& s, platform::Transform* target, float rescueTime = 100) {
    platform::GameObject& chair = s.world.Create("chair");
    chair.transform().SetPosition({5, 0, 5});
    platform::GameObject& o = s.Walker("hostage", {5, 0, 5}, false);
    // Chair and hostage share one spot, and passing true keeps the hostage's world position. Were
    // (5, 0, 5) taken as an offset from the chair, it would end up at (10, 0, 10).
    o.transform().SetParent(&chair.transform(), true);
    auto& hostage = o.AddComponent<HostageRescue>();
    hostage.rescueTime = rescueTime;
    if (target) hostage.targetPoint = target->gameObject().transformRef();
    o.SetActive(true);  // woken at its wave: the countdown starts
    s.world.Frame(0.02f);
    return hostage;
}

}  // namespace

TEST(HostageRescue, TheCountdownRunningOutFailsTheMissionWithItsEvent) {
    RescueWorld s;
    MakeHostage(s, nullptr);
    EXPECT_TRUE(s.hud->timerVisible());
    // 100 s is one minute and 40 seconds.
    EXPECT_EQ(s.hud->timerText(), "01 : 40");
    // Stops about a second short of the 100 s; the 1.5 s run further down carries the clock past
    // the end.
    s.Run(99);
    EXPECT_EQ(s.lost, 0);
    // The records are shared by the whole program. RescueWorld clears them when it is built, so an
    // event from an earlier test cannot be seen here.
    EXPECT_FALSE(AdsManager::HasEvent("Hostage_Rescue_Time_Out"));
    s.Run(1.5);
    EXPECT_EQ(s.lost, 1);
    EXPECT_EQ(s.won, 0);
    EXPECT_TRUE(AdsManager::HasEvent("Hostage_Rescue_Time_Out"));
}

TEST(HostageRescue, TouchedTwiceItThanksOnce) {
    RescueWorld s;
    HostageRescue& hostage = MakeHostage(s, nullptr);
    hostage.OnPlayerContact(true);
    EXPECT_TRUE(hostage.isRescue);
    EXPECT_TRUE(s.hud->messageVisible());
    EXPECT_EQ(s.hud->messageTitle(), "Rescue");
    EXPECT_EQ(s.hud->messageText(), "Thanks You Commandor for helping me.");
    EXPECT_EQ(hostage.transform().parent(), nullptr);  // freed from its chair, where it was
    EXPECT_LT(Flat(hostage.transform().position(), {5, 0, 5}), 0.01f);
    // Stands in for a later message. Were the hostage to give thanks again, the title would return
    // to "Rescue", so finding "next" at the end shows that neither call below did anything.
    s.hud->ShowMessage("next", "move to target point", true);
    hostage.OnPlayerContact(false);  // walking out of it again
    hostage.Rescue();
    EXPECT_EQ(s.hud->messageTitle(), "next");
}

TEST(HostageRescue, AFreedHostageWinsOnlyWhenItHasSomewhereToRun) {
    struct Case {
        bool withTarget;
        int wonAfterRescue;
        int lostAtTimeOut;
    };
    // With a target the rescue wins and takes the countdown off the HUD. Without one it wins
    // nothing, and the countdown runs on until it loses the mission.
    for (const Case& c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.withTarget);
        RescueWorld s;
        platform::Transform& safe = s.Point("safe", {-15, 0, 20});
        HostageRescue& hostage = MakeHostage(s, c.withTarget ? &safe : nullptr);
        s.Run(10);
        hostage.Rescue();
        s.Run(0.2);
        EXPECT_EQ(s.won, c.wonAfterRescue);
        EXPECT_EQ(s.hud->timerVisible(), !c.withTarget);
        // Brings the clock to 10 + 0.2 + 95 = 105.2 s, past the 100 s limit, so a countdown still
        // running must have failed the mission. It also leaves ample time for the 25 m run to the
        // safe point.
        s.Run(95);
        EXPECT_EQ(s.lost, c.lostAtTimeOut);
        EXPECT_EQ(AdsManager::HasEvent("Hostage_Rescue_Time_Out"), !c.withTarget);
        if (c.withTarget) {
            EXPECT_FALSE(hostage.isRunning());
            const auto* agent = hostage.gameObject().GetComponent<platform::NavMeshAgent>();
            EXPECT_TRUE(agent->isStopped());
            EXPECT_LT(Flat(hostage.transform().position(), safe.position()), 0.25f);
        } else {
            EXPECT_LT(Flat(hostage.transform().position(), {5, 0, 5}), 0.01f);
        }
    }
}

TEST(HostageRescue, ItIgnoresTheNextOfACountdownThatReplacesItsOwn) {
    RescueWorld s;
    MakeHostage(s, nullptr);
    s.Run(5);
    s.hud->StartTimer(20);  // another objective's countdown takes over the HUD
    // The new countdown ends at about 5 + 20 = 25 s and this run reaches 26 s. The hostage's own
    // 100 s would be far from over, so the loss can only come from the replacement.
    s.Run(21);
    EXPECT_EQ(s.lost, 1);  // the new countdown's end decides for the hostage too
    EXPECT_TRUE(AdsManager::HasEvent("Hostage_Rescue_Time_Out"));
}

namespace {

// A friend on the yard with one target for each route. There is no mission handler here: Wave
// raises the handler's static event directly, with whatever index the test wants.
struct FriendScene : RescueWorld {
    PlayerFriend* buddy = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    std::vector<platform::Transform*> targets;

    // The routes come by value because their targets are filled in here; callers leave that field
    // empty. Leg i ends at x = 8 * (i + 1), so at 8, 16 and 24, all at z 4.
    explicit FriendScene(std::vector<PlayerFriend::Route> routes) {
        platform::GameObject& o = Walker("friend", {0, 0, 0}, false);
        agent = o.GetComponent<platform::NavMeshAgent>();
        buddy = &o.AddComponent<PlayerFriend>();
        for (size_t i = 0; i < routes.size(); ++i) {
            platform::Transform& t =
                Point("leg" + std::to_string(i), {8.0f * static_cast<float>(i + 1), 0, 4});
            routes[i].target = t.gameObject().transformRef();
            targets.push_back(&t);
        }
        buddy->routes = routes;
        // Woken only after the routes are in place, so the friend never starts up with an empty
        // list.
        o.SetActive(true);
        world.Frame(0.02f);
    }
    void Wave(int index) { Orvane::Missions::MissionHandler::WaveStarting().Raise(index); }
    glm::vec3 At() const { return buddy->transform().position(); }
};

using MT = PlayerFriend::MovementType;
using WT = PlayerFriend::WaitType;

}  // namespace

TEST(PlayerFriend, WalksLegIWithWaveIAndIgnoresTheFinalEvent) {
    FriendScene s(
        {{"a", {}, MT::Walk, WT::Idle}, {"b", {}, MT::Run, WT::Cover}, {"c", {}, MT::Crouch, WT::Crouch}});
    // Before any wave has started, targetPoint already names the end of the last leg, not of the
    // first.
    EXPECT_EQ(s.buddy->targetPoint.get(), s.targets.back());
    s.Run(3);
    EXPECT_LT(Flat(s.At(), {0, 0, 0}), 0.01f);  // idle until the first wave
    for (int wave = 0; wave < 3; ++wave) {
        SCOPED_TRACE(wave);
        s.Wave(wave);
        // The index has moved on to the next leg by the time the event returns, without a frame in
        // between.
        EXPECT_EQ(s.buddy->routeIndex, wave + 1);
        // The longest leg is the first, about 8.9 m, which takes some 4.5 s at 2 m/s, so 12 s
        // covers every leg and the settling into its wait pose.
        s.Run(12);
        EXPECT_FALSE(s.buddy->isMoving());
        EXPECT_LT(Flat(s.At(), s.targets[static_cast<size_t>(wave)]->position()), 0.3f);
    }
    EXPECT_TRUE(s.buddy->IsCrouch);  // the last leg's wait pose
    const glm::vec3 standing = s.At();
    // Three legs take the indices 0 to 2, so 3 has no leg and the friend must stay where it is.
    s.Wave(3);  // the handler's "every wave has started"
    s.Run(3);
    EXPECT_FALSE(s.buddy->isMoving());
    EXPECT_LT(Flat(s.At(), standing), 0.01f);
}

TEST(PlayerFriend, EachLegMovesAtItsPaceAndWaitsInItsPose) {
    struct Case {
        MT move;
        WT wait;
        float speed;  // metres per second
        bool crouchMoving, crouchWaiting, coverWaiting;
    };
    for (const Case& c :
         {Case{MT::Walk, WT::Idle, 2, false, false, false}, Case{MT::Run, WT::Cover, 4, false, false, true},
          Case{MT::Crouch, WT::Crouch, 2, true, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.move));
        FriendScene s({{"only", {}, c.move, c.wait}});
        // Moved out to 30 m so the friend is still under way while its pace is measured: at 4 m/s
        // it covers up to 12 m in the first 3 s, more than the 8.9 m to the usual spot.
        s.targets[0]->SetPosition({30, 0, 0});
        s.Wave(0);
        s.Run(1);  // planned, set off and up to speed
        EXPECT_FLOAT_EQ(s.agent->speed, c.speed);
        // horizontalSpeed is half the agent's speed: 1 at 2 m/s and 2 at 4 m/s.
        EXPECT_FLOAT_EQ(s.buddy->horizontalSpeed, c.speed / 2);
        EXPECT_EQ(s.buddy->IsCrouch, c.crouchMoving);
        // Cover is a pose for waiting only, so it stays off on the move even when the leg ends in
        // it.
        EXPECT_FALSE(s.buddy->IsCover);
        const glm::vec3 from = s.At();
        s.Run(2);
        EXPECT_NEAR(Flat(s.At(), from), 2 * c.speed, 0.25f);
        // At 2 m/s the 30 m take about 15 s, so even the slow cases have arrived after 23 s in
        // all.
        s.Run(20);
        EXPECT_FALSE(s.buddy->isMoving());
        EXPECT_EQ(s.buddy->horizontalSpeed, 0);
        EXPECT_EQ(s.buddy->IsCrouch, c.crouchWaiting);
        EXPECT_EQ(s.buddy->IsCover, c.coverWaiting);
    }
}

TEST(PlayerFriend, AFallenFriendStaysDownThroughTheNextWaves) {
    FriendScene s({{"a", {}, MT::Walk, WT::Idle}, {"b", {}, MT::Walk, WT::Idle}});
    s.Wave(0);
    s.Run(1);
    // Health goes from 100 to 40 and the friend walks on. The second hit takes it to -20 and stops
    // it; the value is not held at 0, and the third hit leaves it as it is.
    s.buddy->TakeDamage(60);
    EXPECT_TRUE(s.buddy->isMoving());
    s.buddy->TakeDamage(60);
    EXPECT_FALSE(s.buddy->isMoving());
    EXPECT_EQ(s.agent->speed, 0);
    s.buddy->TakeDamage(60);  // no further damage once down
    EXPECT_FLOAT_EQ(s.buddy->Health, -20);
    const glm::vec3 fell = s.At();
    // This leg leads to (16, 0, 4), well away from where the friend fell, so answering the event
    // would carry it far beyond the 0.3 m allowed.
    s.Wave(1);
    s.Run(5);
    EXPECT_LT(Flat(s.At(), fell), 0.3f);
}
