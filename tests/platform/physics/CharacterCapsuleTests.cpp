// The character capsule's move-and-slide on small levels built in code.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

struct Level {
    PhysicsWorld world;
    Level() { Box({0, -0.5f, 0}, {40, 1, 40}); }  // ground, top at y = 0

    ColliderId Box(glm::vec3 centre, glm::vec3 size, glm::quat rot = glm::quat(1, 0, 0, 0),
                   BodyType type = BodyType::Static) {
        ColliderDef d;
        d.shape.size = size;
        d.position = centre;
        d.rotation = rot;
        d.body.type = type;
        return world.CreateCollider(d);
    }
    CapsuleDef Def(glm::vec3 at) const {
        CapsuleDef d;
        d.position = at;
        d.center = {0, 1, 0};
        d.radius = 0.4f;
        d.height = 2;
        d.skinWidth = 0.02f;
        d.stepOffset = 0.3f;
        d.slopeLimit = 45;
        return d;
    }
    // Walks `steps` frames of `velocity` (m/s) with gravity pulling, as a player controller would.
    static void Walk(CharacterCapsule& c, glm::vec3 velocity, int steps, float dt = 0.02f) {
        float fall = 0;
        for (int i = 0; i < steps; ++i) {
            fall = c.isGrounded() ? -1.0f : fall - 9.81f * dt;
            c.Move(glm::vec3(velocity.x, fall, velocity.z) * dt);
        }
    }
};

TEST(Physics_Character, GroundedOnlyWhenStandingOnSomething) {
    Level level;
    CharacterCapsule c(level.world, level.Def({0, 0.02f, 0}));
    c.Move({0, -0.01f, 0});
    EXPECT_TRUE(c.isGrounded());
    EXPECT_EQ(c.collisionFlags() & CollisionSides, 0);
    EXPECT_NEAR(c.position().y, 0.02f, 1e-3f);  // it keeps its skin above the ground
    c.Move({0, 1.0f, 0});
    EXPECT_FALSE(c.isGrounded());
    Level::Walk(c, {0, 0, 0}, 60);  // falls back
    EXPECT_TRUE(c.isGrounded());
    EXPECT_NEAR(c.position().y, 0.02f, 2e-3f);
}

TEST(Physics_Character, SlidesAlongAWallItWalksInto) {
    Level level;
    level.Box({2, 1, 0}, {1, 2, 40});  // a wall whose face is at x = 1.5
    CharacterCapsule c(level.world, level.Def({0, 0.02f, 0}));
    Level::Walk(c, {3, 0, 3}, 50);  // 3 m along each axis unless stopped
    EXPECT_NEAR(c.position().x, 1.5f - 0.4f - 0.02f, 0.01f);
    EXPECT_NEAR(c.position().z, 3.0f, 0.05f);  // the wall only stopped the part across it
    EXPECT_NE(c.collisionFlags() & CollisionSides, 0);
}

TEST(Physics_Character, StepsOntoLowLedgesAndStopsAtHighOnes) {
    struct Case {
        float ledge;  // metres
        bool climbs;
    };
    for (Case k : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(k.ledge);
        Level level;
        level.Box({0, k.ledge / 2, 3}, {4, k.ledge, 2});  // near face at z = 2
        CharacterCapsule c(level.world, level.Def({0, 0.02f, 0}));
        Level::Walk(c, {0, 0, 3}, 50);
        if (k.climbs) {
            EXPECT_NEAR(c.position().y, k.ledge + 0.02f, 0.01f);
            EXPECT_GT(c.position().z, 2.5f);
        } else {
            EXPECT_NEAR(c.position().y, 0.02f, 0.01f);
            EXPECT_NEAR(c.position().z, 2 - 0.4f - 0.02f, 0.01f);
        }
        EXPECT_TRUE(c.isGrounded());
    }
}

TEST(Physics_Character, WalksUpSlopesWithinItsLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case k : {Case{20, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
        SCOPED_TRACE(k.degrees);
        Level level;
        // A long ramp rising along +z from z = 2.
        const float a = glm::radians(k.degrees);
        const float len = 20;
        const glm::quat tilt = glm::angleAxis(-a, glm::vec3(1, 0, 0));
        const glm::vec3 centre = glm::vec3(0, 0, 2) + tilt * glm::vec3(0, -0.5f, len / 2);
        level.Box(centre, {6, 1, len}, tilt);
        CharacterCapsule c(level.world, level.Def({0, 0.02f, 0}));
        Level::Walk(c, {0, 0, 3}, 100);  // 6 m of input
        if (k.climbs)
            EXPECT_GT(c.position().y, 0.5f * std::tan(a) * 3.0f);
        else
            EXPECT_LT(c.position().y, 0.35f);  // at most a step's worth onto the slope's foot
    }
}

TEST(Physics_Character, ChangingHeightAndCentreReshapesTheCapsule) {
    Level level;
    level.Box({0, 1.8f, 4}, {4, 0.4f, 2});  // a beam over the path, underside at 1.6 m
    CharacterCapsule c(level.world, level.Def({0, 0.02f, 0}));
    Level::Walk(c, {0, 0, 3}, 50);
    EXPECT_LT(c.position().z, 3.0f - 0.4f);  // a 2 m capsule cannot pass under
    glm::vec3 mn, mx;
    c.SetHeight(1.2f);
    c.SetCenter({0, 0.6f, 0});
    ASSERT_TRUE(level.world.Bounds(c.collider(), mn, mx));
    EXPECT_NEAR(mx.y - mn.y, 1.2f, 1e-3f);
    EXPECT_NEAR(mn.y, c.position().y, 1e-3f);
    Level::Walk(c, {0, 0, 3}, 50);
    EXPECT_GT(c.position().z, 5.5f);  // crouched, it goes under
}

TEST(Physics_Character, RigidBodiesDoNotPushItAndDisabledItDoesNotMove) {
    Level level;
    CharacterCapsule c(level.world, level.Def({0, 0.02f, 0}));
    ColliderDef crate;
    crate.shape.size = {1, 1, 1};
    crate.body.type = BodyType::Dynamic;
    crate.body.useGravity = false;
    crate.position = {0, 1, -2};
    const ColliderId box = level.world.CreateCollider(crate);
    level.world.SetVelocity(box, {0, 0, 8});
    for (int i = 0; i < 30; ++i) {
        level.world.Step(0.02f);
        c.Move({0, -0.01f, 0});
    }
    EXPECT_NEAR(c.position().x, 0, 1e-4f);
    EXPECT_NEAR(c.position().z, 0, 1e-4f);
    EXPECT_LT(level.world.Position(box).z, 0.0f);  // the crate was stopped by the capsule
    c.SetEnabled(false);
    c.Move({1, 0, 0});
    EXPECT_NEAR(c.position().x, 0, 1e-6f);
    QueryHit hit;
    EXPECT_FALSE(level.world.Raycast({0, 1, 5}, {0, 0, -1}, 4.5f, hit));  // and is out of the world
}

TEST(Physics_Character, PassesThroughItsOwnGroupAndIgnoredColliders) {
    Level level;
    CapsuleDef d = level.Def({0, 0.02f, 0});
    d.group = 7;
    ColliderDef hitBox;
    hitBox.shape.size = {1, 1, 0.2f};
    hitBox.position = {0, 1, 1};
    hitBox.group = 7;
    hitBox.body.type = BodyType::Kinematic;
    level.world.CreateCollider(hitBox);
    const ColliderId other = level.Box({0, 1, 2}, {1, 1, 0.2f});
    CharacterCapsule c(level.world, d);
    c.ignore = {other};
    Level::Walk(c, {0, 0, 3}, 50);
    EXPECT_GT(c.position().z, 2.5f);
}

}  // namespace
}  // namespace platform
