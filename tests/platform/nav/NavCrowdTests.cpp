/*
 * Drives a NavCrowd directly on a NavMesh, without a world or game objects, and checks how its
 * agents plan, walk, brake, turn, avoid each other and lose their handles. A Walk builds the mesh
 * first and then the crowd on top of it; agents are added, given destinations and moved by
 * repeated Update calls with a fixed step. Planning takes effect inside the call that asks for it,
 * while movement happens only in Update. Several tests count plans, because replanning too often
 * is a fault that positions alone would not show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "tests/platform/nav/NavTestLevels.h"

using platform::NavAgentId;
using platform::NavAgentParams;
using platform::NavCrowd;
using platform::NavMesh;
using platform::NavPathStatus;

namespace {

constexpr float kStep = 0.02f;  // seconds, the game's fixed frame in headless runs

float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }
float FlatSpeed(glm::vec3 v) { return glm::length(glm::vec2(v.x, v.z)); }
// Uses the wall's real half extents without the agent's radius, so it is true only when an agent's
// centre is inside the wall.
bool InsideWallFootprint(glm::vec3 p) { return std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.25f; }

// A mesh with one crowd on it, built from a test level.
struct Walk {
    explicit Walk(const platform::NavGeometry& level) {
        // EXPECT and not ASSERT, because fatal assertions return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(mesh.Build(level).ok);
        crowd = std::make_unique<NavCrowd>(mesh);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep) crowd->Update(kStep);
    }
    // Declared before crowd so that it is destroyed after it; the crowd works on this mesh for its
    // whole life.
    NavMesh mesh;
    std::unique_ptr<NavCrowd> crowd;
};

}  // namespace

TEST(NavCrowd, AgentWalksRoundTheWallAndStopsAtItsStoppingDistance) {
    const glm::vec3 a{0, 0, -5};
    const glm::vec3 b{0, 0, 5};
    for (float stopping : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE(stopping);
        Walk w(navtest::WallLevel());
        NavAgentParams params;
        params.stoppingDistance = stopping;
        const NavAgentId agent = w.crowd->AddAgent(a, params);
        ASSERT_TRUE(agent.valid());
        ASSERT_TRUE(w.crowd->SetDestination(agent, b));
        bool sawDetour = false;
        // 1000 steps of 0.02 s are 20 s, ample for a detour of roughly 16 m, so the checks below
        // see an agent at rest.
        for (int frame = 0; frame < 1000; ++frame) {
            w.crowd->Update(kStep);
            const glm::vec3 p = w.crowd->position(agent);
            ASSERT_FALSE(InsideWallFootprint(p)) << p.x << ", " << p.z;
            // While the wall is still between them the path is far longer than the gap.
            if (p.z < -1 && w.crowd->remainingDistance(agent) > Flat(p, b) + 2) sawDetour = true;
        }
        EXPECT_TRUE(sawDetour);
        EXPECT_TRUE(w.crowd->hasPath(agent));
        // Complete describes the planned path, not the arrival; the agent may stand 3 m short and
        // still report it.
        EXPECT_EQ(w.crowd->pathStatus(agent), NavPathStatus::Complete);
        EXPECT_LT(FlatSpeed(w.crowd->velocity(agent)), 0.01f);
        EXPECT_NEAR(w.crowd->position(agent).y, 0.0f, 1e-3f);  // on the floor, not on its voxels
        const float remaining = w.crowd->remainingDistance(agent);
        // The allowed window leans towards the target: for 3 m it runs from 2.8 to 3.05, since
        // braking may carry the agent a little past the stopping distance but should not end it
        // early.
        EXPECT_LE(remaining, stopping + 0.05f);
        EXPECT_GE(remaining, stopping - 0.2f);
        // The last leg comes straight in, so the distance along the path is the distance to the point.
        EXPECT_NEAR(Flat(w.crowd->position(agent), b), remaining, 0.05f);
    }
}

TEST(NavCrowd, RemainingDistanceFollowsThePathAsSoonAsTheDestinationIsSet) {
    Walk w(navtest::WallLevel());
    const NavAgentId agent = w.crowd->AddAgent({0, 0, -5});
    EXPECT_FALSE(w.crowd->hasPath(agent));
    // Without a path the distance is also 0, so callers must ask hasPath before they read 0 as
    // arrival.
    EXPECT_EQ(w.crowd->remainingDistance(agent), 0.0f);
    ASSERT_TRUE(w.crowd->SetDestination(agent, {0, 0, 5}));
    EXPECT_TRUE(w.crowd->hasPath(agent));
    // No Update has run yet: the path is planned inside SetDestination, and the distance below can
    // be trusted in the same frame.
    EXPECT_FALSE(w.crowd->pathPending(agent));
    const float planned = w.mesh.CalculatePath({0, 0, -5}, {0, 0, 5}).Length();
    EXPECT_NEAR(w.crowd->remainingDistance(agent), planned, 0.05f);
    EXPECT_GT(w.crowd->remainingDistance(agent), 15.0f);
    const std::vector<glm::vec3> corners = w.crowd->PathCorners(agent);
    // Start, end and at least one bend; two corners would mean a straight line through the wall.
    ASSERT_GE(corners.size(), 3u);
    // Each segment gives two points and neighbours do not share them, so 4 corners give 3 segments
    // and 6 points.
    EXPECT_EQ(w.crowd->DebugPathLines(agent).size(), (corners.size() - 1) * 2);
    // A second of walking takes about speed x time off it.
    w.Run(1.0f);
    // With the 3.5 m/s and 8 m/s^2 named in the stop test, speeding up takes about 0.44 s and the
    // first second covers about 2.7 m, so 2 m leaves some slack.
    EXPECT_LT(w.crowd->remainingDistance(agent), planned - 2.0f);
}

TEST(NavCrowd, CarvedObstacleReroutesAWalkingAgent) {
    Walk w(navtest::WallLevel());
    const NavAgentId agent = w.crowd->AddAgent({3, 0, -5});
    ASSERT_TRUE(w.crowd->SetDestination(agent, {3, 0, 5}));
    w.Run(0.3f);
    EXPECT_GT(w.crowd->position(agent).x, 3.0f);  // heading for the near gap
    const uint64_t plans = w.crowd->planCount();
    // Turned by 90 degrees, the 2.5 m half extent lies along x. The box covers x 5.5 to 10.5 and
    // shuts the gap the agent is heading for.
    ASSERT_NE(w.mesh.AddBoxObstacle({8, 1, 0}, {0.5f, 1, 2.5f}, 90), platform::kNoObstacle);
    // The carve reaches the mesh here; the crowd finds out in its next Update.
    ASSERT_TRUE(w.mesh.Update());
    float minX = 1e9f;
    for (int frame = 0; frame < 1500; ++frame) {
        w.crowd->Update(kStep);
        minX = std::min(minX, w.crowd->position(agent).x);
    }
    // One mesh change costs one new plan, even over 1500 updates. A higher count would mean the
    // agent replans while nothing changes.
    EXPECT_EQ(w.crowd->planCount(), plans + 1);
    EXPECT_LT(minX, -6.0f);  // went round the far end
    EXPECT_LT(Flat(w.crowd->position(agent), {3, 0, 5}), 0.3f);
}

TEST(NavCrowd, DestinationThatBarelyMovesKeepsItsPath) {
    struct Case {
        float shift;  // metres
        bool replans;
    };
    // The cases sit on both sides of the limit, which lies between 0.19 and 0.25 m.
    for (const Case& c :
         {Case{0.0f, false}, Case{0.05f, false}, Case{0.19f, false}, Case{0.25f, true}, Case{2.0f, true}}) {
        SCOPED_TRACE(c.shift);
        Walk w(navtest::WallLevel());
        const NavAgentId agent = w.crowd->AddAgent({0, 0, -5});
        ASSERT_TRUE(w.crowd->SetDestination(agent, {0, 0, 5}));
        w.Run(0.2f);
        const uint64_t plans = w.crowd->planCount();
        EXPECT_TRUE(w.crowd->SetDestination(agent, {c.shift, 0, 5}));
        // SetDestination returns true in both cases, so only the plan count tells a kept path from
        // a new one.
        EXPECT_EQ(w.crowd->planCount(), plans + (c.replans ? 1 : 0));
        EXPECT_TRUE(w.crowd->hasPath(agent));
    }
    // A target creeping 0.15 m a frame is followed, one plan every other frame rather than every frame.
    Walk w(navtest::WallLevel());
    const NavAgentId agent = w.crowd->AddAgent({0, 0, -5});
    ASSERT_TRUE(w.crowd->SetDestination(agent, {-5, 0, 5}));
    const uint64_t plans = w.crowd->planCount();
    for (int frame = 1; frame <= 20; ++frame) {
        // The shift is measured from the last planned target, not from the last request. The first
        // step is 0.15 m off and keeps the path, the second is 0.30 m off and replans, and so on,
        // which makes 10 plans in 20 frames. Measured from the last request, the target would
        // creep away without ever being followed.
        w.crowd->SetDestination(agent, {-5 + 0.15f * static_cast<float>(frame), 0, 5});
        w.crowd->Update(kStep);
    }
    EXPECT_EQ(w.crowd->planCount(), plans + 10);
    // Twenty steps of 0.15 m from -5 end at -2, and the twentieth request is one that replans.
    EXPECT_NEAR(w.crowd->destination(agent).x, -2.0f, 1e-4f);
}

TEST(NavCrowd, StopHoldsThePathAndResumeCarriesOn) {
    Walk w(navtest::WallLevel());
    NavAgentParams params;
    params.stoppingDistance = 0.5f;
    const NavAgentId agent = w.crowd->AddAgent({0, 0, -5}, params);
    ASSERT_TRUE(w.crowd->SetDestination(agent, {0, 0, 5}));
    w.Run(1.0f);
    w.crowd->Stop(agent);
    EXPECT_TRUE(w.crowd->isStopped(agent));
    w.Run(1.0f);  // braking from 3.5 m/s at 8 m/s^2 takes under half a second
    // Taken after the braking second, so that the next check measures drift and not the stopping
    // distance.
    const glm::vec3 held = w.crowd->position(agent);
    EXPECT_LT(FlatSpeed(w.crowd->velocity(agent)), 0.01f);
    w.Run(1.0f);
    EXPECT_LT(Flat(w.crowd->position(agent), held), 0.01f);
    EXPECT_TRUE(w.crowd->hasPath(agent));
    w.crowd->Resume(agent);
    EXPECT_FALSE(w.crowd->isStopped(agent));
    // No new SetDestination is needed; the path held through the stop is walked to its end.
    w.Run(10.0f);
    EXPECT_NEAR(w.crowd->remainingDistance(agent), 0.5f, 0.2f);
}

TEST(NavCrowd, WarpJumpsToTheMeshAndReplansTowardsTheDestination) {
    Walk w(navtest::WallLevel());
    const NavAgentId agent = w.crowd->AddAgent({0, 0, -5});
    ASSERT_TRUE(w.crowd->SetDestination(agent, {0, 0, 5}));
    w.Run(0.5f);
    // The point is 0.3 m above the floor; Warp puts the agent on the mesh below it, not at the
    // given height.
    ASSERT_TRUE(w.crowd->Warp(agent, {-4, 0.3f, 4}));
    EXPECT_LT(Flat(w.crowd->position(agent), {-4, 0, 4}), 1e-3f);
    EXPECT_NEAR(w.crowd->position(agent).y, 0.0f, 0.15f);
    EXPECT_LT(FlatSpeed(w.crowd->velocity(agent)), 1e-6f);
    // Replanned inside Warp, without an Update. The new spot is already past the wall, so the path
    // is the straight line from (-4, 4) to (0, 5).
    EXPECT_NEAR(w.crowd->remainingDistance(agent), std::sqrt(17.0f), 0.05f);

    const glm::vec3 before = w.crowd->position(agent);
    // Nothing is walkable near a height of 30 m. A failed warp must leave both position and
    // destination alone, which the arrival after the next run confirms.
    EXPECT_FALSE(w.crowd->Warp(agent, {0, 30, 0}));
    EXPECT_EQ(w.crowd->position(agent), before);
    w.Run(5.0f);
    EXPECT_LT(Flat(w.crowd->position(agent), {0, 0, 5}), 0.2f);
}

TEST(NavCrowd, AgentsWalkingHeadOnStepAroundEachOther) {
    Walk w(navtest::WallLevel());
    const NavAgentId left = w.crowd->AddAgent({-8, 0, -5});
    const NavAgentId right = w.crowd->AddAgent({8, 0, -5});
    ASSERT_TRUE(w.crowd->SetDestination(left, {8, 0, -5}));
    ASSERT_TRUE(w.crowd->SetDestination(right, {-8, 0, -5}));
    float closest = 1e9f;
    for (int frame = 0; frame < 400; ++frame) {
        w.crowd->Update(kStep);
        // Kept as a minimum over all frames, since the agents are close only for a moment while
        // they pass.
        closest = std::min(closest, Flat(w.crowd->position(left), w.crowd->position(right)));
    }
    EXPECT_GT(closest, 0.6f);  // two radii are 0.8 m; avoidance keeps them from walking through
    EXPECT_LT(Flat(w.crowd->position(left), {8, 0, -5}), 0.3f);
    EXPECT_LT(Flat(w.crowd->position(right), {-8, 0, -5}), 0.3f);
}

TEST(NavCrowd, ZeroOrNegativeTimeStepMovesNothing) {
    Walk w(navtest::WallLevel());
    const NavAgentId agent = w.crowd->AddAgent({0, 0, -5});
    ASSERT_TRUE(w.crowd->SetDestination(agent, {0, 0, 5}));
    // Gets the agent moving first; at rest, an unwanted step could go unnoticed.
    w.Run(0.5f);
    const glm::vec3 position = w.crowd->position(agent);
    const glm::vec3 velocity = w.crowd->velocity(agent);
    const float yaw = w.crowd->yaw(agent);
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for dt <= 0 would let it through.
    for (float dt : {0.0f, -0.02f, std::nanf("")}) {
        w.crowd->Update(dt);
        EXPECT_EQ(w.crowd->position(agent), position);
        EXPECT_EQ(w.crowd->velocity(agent), velocity);
        EXPECT_EQ(w.crowd->yaw(agent), yaw);
    }
}

TEST(NavCrowd, FacingTurnsTowardsTheWalkAtTheAngularSpeed) {
    for (float angular : {90.0f, 360.0f}) {
        SCOPED_TRACE(angular);
        Walk w(navtest::WallLevel());
        NavAgentParams params;
        params.angularSpeed = angular;
        // Facing +Z, sent along -X: a quarter turn to the left.
        const NavAgentId agent = w.crowd->AddAgent({5, 0, -5}, params, 0);
        ASSERT_TRUE(w.crowd->SetDestination(agent, {-5, 0, -5}));
        float previous = w.crowd->yaw(agent);
        for (int frame = 0; frame < 100; ++frame) {
            w.crowd->Update(kStep);
            const float turned = std::fabs(w.crowd->yaw(agent) - previous);
            // The limit per step is 1.8 degrees at 90 degrees per second and 7.2 at 360. Yaw stays
            // between 0 and -90 here, so the plain difference needs no wrapping at 180.
            EXPECT_LE(turned, angular * kStep + 1e-3f);
            previous = w.crowd->yaw(agent);
        }
        // At 90 degrees per second the quarter turn takes about one of the two seconds simulated.
        // Yaw 0 faces +Z, so -X is -90.
        EXPECT_NEAR(w.crowd->yaw(agent), -90.0f, 2.0f);
    }
}

TEST(NavCrowd, UnreachableAndOffMeshDestinations) {
    struct Case {
        const char* what;
        glm::vec3 destination;
        bool accepted;
        NavPathStatus status;
    };
    // An unreachable point on the mesh is accepted with a path to the nearest reachable place,
    // while a point with no mesh near it is refused outright.
    for (const Case& c : {Case{"other island", {7, 0, 0}, true, NavPathStatus::Partial},
                          Case{"far above the ground", {-7, 40, 0}, false, NavPathStatus::Invalid},
                          Case{"same island", {-9, 0, 4}, true, NavPathStatus::Complete}}) {
        SCOPED_TRACE(c.what);
        Walk w(navtest::IslandLevel());
        const NavAgentId agent = w.crowd->AddAgent({-7, 0, 0});
        ASSERT_TRUE(agent.valid());
        EXPECT_EQ(w.crowd->SetDestination(agent, c.destination), c.accepted);
        EXPECT_EQ(w.crowd->pathStatus(agent), c.status);
        // A partial path counts as a path, so hasPath alone does not say that the destination can
        // be reached.
        EXPECT_EQ(w.crowd->hasPath(agent), c.accepted);
        const glm::vec3 start = w.crowd->position(agent);
        w.Run(4.0f);
        if (!c.accepted) {
            // Exact equality: a refused destination must not start even a tiny movement.
            EXPECT_EQ(w.crowd->position(agent), start);
        }
        if (c.status == NavPathStatus::Partial) {
            EXPECT_GT(w.crowd->position(agent).x, -3.0f);  // waits at the near edge
            EXPECT_LT(w.crowd->position(agent).x, -1.5f);
        }
    }
}

TEST(NavCrowd, HandlesGoStaleWhenAgentsOrTheMeshGo) {
    Walk w(navtest::WallLevel());
    EXPECT_FALSE(w.crowd->AddAgent({0, 30, 0}).valid());
    const NavAgentId first = w.crowd->AddAgent({0, 0, -5});
    w.crowd->RemoveAgent(first);
    EXPECT_FALSE(w.crowd->Contains(first));
    // A stale handle is answered with false, so callers need not check Contains first.
    EXPECT_FALSE(w.crowd->SetDestination(first, {0, 0, 5}));
    const NavAgentId second = w.crowd->AddAgent({0, 0, -5});
    EXPECT_EQ(second.index, first.index);    // the slot is reused ...
    EXPECT_FALSE(w.crowd->Contains(first));  // ... but the old handle does not reach the new agent
    EXPECT_TRUE(w.crowd->Contains(second));
    EXPECT_EQ(w.crowd->agentCount(), 1);

    // Building again on the same NavMesh replaces what the crowd was made for, so the handles die
    // although no agent was removed.
    ASSERT_TRUE(w.mesh.Build(navtest::IslandLevel()).ok);
    EXPECT_FALSE(w.crowd->ready());
    EXPECT_FALSE(w.crowd->Contains(second));
    EXPECT_FALSE(w.crowd->SetDestination(second, {0, 0, 5}));
    // Updating after the mesh has changed must do no harm, and it leaves the crowd with no agents.
    // The old crowd does not move over to the new mesh by itself.
    w.crowd->Update(kStep);
    EXPECT_EQ(w.crowd->agentCount(), 0);
}
