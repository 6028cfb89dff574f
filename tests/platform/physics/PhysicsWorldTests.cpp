// The low-level world: triggers, queries, forces and contacts on small worlds built in code.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

// Step length used by most tests here, 50 steps a second. Expected velocities are worked out from
// it, so changing it also changes distances such as the 3 m per step of the tunnelling test.
constexpr float kDt = 0.02f;

// One world with short ways to fill it. Both helpers turn gravity off, so a body moves only when
// the test makes it move; tests that need gravity or other body settings fill in a ColliderDef
// themselves.
struct Fixture {
    PhysicsWorld world;

    // The size is the full edge length, not half of it: a box 0.2 thick centred at z = 5 has its
    // near face at 4.9.
    ColliderId Box(glm::vec3 pos, glm::vec3 size, BodyType type = BodyType::Static, bool trigger = false,
                   int layer = 0) {
        ColliderDef d;
        d.shape.type = ShapeType::Box;
        d.shape.size = size;
        d.body.type = type;
        d.body.useGravity = false;
        d.position = pos;
        d.isTrigger = trigger;
        d.layer = layer;
        return world.CreateCollider(d);
    }
    ColliderId Sphere(glm::vec3 pos, float r, BodyType type = BodyType::Static, bool trigger = false,
                      int layer = 0) {
        ColliderDef d;
        d.shape.type = ShapeType::Sphere;
        d.shape.radius = r;
        d.body.type = type;
        d.body.useGravity = false;
        d.position = pos;
        d.isTrigger = trigger;
        d.layer = layer;
        return world.CreateCollider(d);
    }
    // The phases reported for the pair (a, b) in one step.
    std::vector<TriggerPhase> Phases(ColliderId a, ColliderId b) {
        std::vector<TriggerPhase> out;
        // The pair is matched in either order, so callers need not know which collider the event
        // puts first. All matches are collected, so a pair reported twice in a step fails against
        // the one-entry lists below.
        for (const TriggerEvent& e : world.triggerEvents())
            if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) out.push_back(e.phase);
        return out;
    }
    // Each call moves the world on by one step, so the order and number of these calls in a test
    // are part of what it checks.
    std::vector<TriggerPhase> StepPhases(ColliderId a, ColliderId b) {
        world.Step(kDt);
        return Phases(a, b);
    }
};

using Phases = std::vector<TriggerPhase>;
const Phases kNone{};
const Phases kEnter{TriggerPhase::Enter};
const Phases kStay{TriggerPhase::Stay};
const Phases kExit{TriggerPhase::Exit};

TEST(Physics_Triggers, EnterStayExitFollowTheVisitorForEveryBodyType) {
    for (BodyType type : {BodyType::Static, BodyType::Kinematic, BodyType::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(type));
        Fixture f;
        // The volume spans -1 to 1 on each axis. The visitor at x = 5 reaches in only to 4.5,
        // while at x = 0.5 it spans 0 to 1 and is clearly inside.
        const ColliderId volume = f.Box({0, 0, 0}, {2, 2, 2}, BodyType::Static, true);
        const ColliderId visitor = f.Sphere({5, 0, 0}, 0.5f, type);
        EXPECT_EQ(f.StepPhases(volume, visitor), kNone);
        // Setting the pose is a jump and the overlap is reported by the step that follows. This
        // must hold for a static visitor too, where neither side of the pair is a moving body.
        f.world.SetPose(visitor, {0.5f, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(f.StepPhases(volume, visitor), kEnter);
        EXPECT_EQ(f.StepPhases(volume, visitor), kStay);
        EXPECT_EQ(f.StepPhases(volume, visitor), kStay);
        f.world.SetPose(visitor, {5, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(f.StepPhases(volume, visitor), kExit);
        // Exit is sent for one step only, after which the pair is forgotten.
        EXPECT_EQ(f.StepPhases(volume, visitor), kNone);
    }
}

TEST(Physics_Triggers, TriggerCreatedAroundAColliderEntersOnTheNextStep) {
    Fixture f;
    const ColliderId crate = f.Box({0, 0, 0}, {1, 1, 1});
    f.world.Step(kDt);
    const ColliderId volume = f.Box({0, 0, 0}, {3, 3, 3}, BodyType::Static, true);
    EXPECT_EQ(f.Phases(volume, crate), kNone);  // nothing before a step has run
    EXPECT_EQ(f.StepPhases(volume, crate), kEnter);
    EXPECT_EQ(f.StepPhases(volume, crate), kStay);
}

TEST(Physics_Triggers, TwoTriggersReportEachOther) {
    Fixture f;
    const ColliderId a = f.Box({0, 0, 0}, {2, 2, 2}, BodyType::Static, true);
    // The sphere's centre lies on the box's face at x = 1, so half of it is inside.
    const ColliderId b = f.Sphere({1, 0, 0}, 0.5f, BodyType::Kinematic, true);
    EXPECT_EQ(f.StepPhases(a, b), kEnter);
    EXPECT_EQ(f.StepPhases(a, b), kStay);
}

TEST(Physics_Triggers, SwitchingOffSendsNoExitAndSwitchingOnInsideEntersAgain) {
    enum class Off { DisableVisitor, DisableVolume, DestroyVisitor };
    for (Off how : {Off::DisableVisitor, Off::DisableVolume, Off::DestroyVisitor}) {
        SCOPED_TRACE(static_cast<int>(how));
        Fixture f;
        const ColliderId volume = f.Box({0, 0, 0}, {2, 2, 2}, BodyType::Static, true);
        ColliderId visitor = f.Sphere({0, 0, 0}, 0.5f, BodyType::Kinematic);
        ASSERT_EQ(f.StepPhases(volume, visitor), kEnter);
        // Picks the collider to disable and later enable again. The destroy case does not go
        // through it, as a destroyed collider cannot be switched back on and is replaced by a new
        // one below.
        const ColliderId off = how == Off::DisableVolume ? volume : visitor;
        if (how == Off::DestroyVisitor)
            f.world.DestroyCollider(visitor);
        else
            f.world.SetEnabled(off, false);
        // Two silent steps are checked, so that an Exit that merely came one step late would be
        // caught as well.
        EXPECT_EQ(f.StepPhases(volume, visitor), kNone);
        EXPECT_EQ(f.StepPhases(volume, visitor), kNone);
        if (how == Off::DestroyVisitor) {
            EXPECT_FALSE(f.world.IsAlive(visitor));
            visitor = f.Sphere({0, 0, 0}, 0.5f, BodyType::Kinematic);
        } else {
            f.world.SetEnabled(off, true);
        }
        // The two never moved apart, so Enter rather than Stay shows that switching off made the
        // world forget the pair.
        EXPECT_EQ(f.StepPhases(volume, visitor), kEnter);
    }
}

TEST(Physics_Triggers, LayersThatDoNotCollideReportNothing) {
    Fixture f;
    // Only the pair 8 and 16 is switched off. Layer 9 still collides with 16, so the enemy in the
    // same place proves that the volume itself works.
    f.world.layers().SetCollide(8, 16, false);
    const ColliderId volume = f.Box({0, 0, 0}, {2, 2, 2}, BodyType::Static, true, 16);
    const ColliderId player = f.Sphere({0, 0, 0}, 0.5f, BodyType::Kinematic, false, 8);
    const ColliderId enemy = f.Sphere({0.2f, 0, 0}, 0.5f, BodyType::Kinematic, false, 9);
    f.world.Step(kDt);
    EXPECT_EQ(f.Phases(volume, player), kNone);
    EXPECT_EQ(f.Phases(volume, enemy), kEnter);
    // Moving the player onto a colliding layer makes it visible from the next step.
    f.world.SetLayer(player, 9);
    EXPECT_EQ(f.StepPhases(volume, player), kEnter);
    f.world.SetLayer(player, 8);
    // Moving to a layer that does not collide ends the overlap with an Exit, unlike disabling or
    // destroying a collider, which ends it silently.
    EXPECT_EQ(f.StepPhases(volume, player), kExit);
}

TEST(Physics_Triggers, SolidCollidersThatAreNotDynamicNeverPair) {
    Fixture f;
    const ColliderId a = f.Box({0, 0, 0}, {2, 2, 2});
    // The boxes share the range -0.5 to 1 on x, so the silence comes from their kinds and not from
    // distance: neither is a trigger and neither is dynamic.
    const ColliderId b = f.Box({0.5f, 0, 0}, {2, 2, 2}, BodyType::Kinematic);
    f.world.Step(kDt);
    EXPECT_EQ(f.Phases(a, b), kNone);
    EXPECT_TRUE(f.world.collisionEvents().empty());
}

// Queries

struct QueryWorld : Fixture {
    ColliderId trigger, nearWall, ignoredLayer, farWall, enemyWall;
    QueryWorld() {
        trigger = Box({0, 0, 3}, {2, 2, 0.2f}, BodyType::Static, true);
        nearWall = Box({0, 0, 5}, {2, 2, 0.2f});
        ignoredLayer = Box({0, 0, 7}, {2, 2, 0.2f}, BodyType::Static, false, kIgnoreRaycastLayer);
        enemyWall = Box({0, 0, 9}, {2, 2, 0.2f}, BodyType::Static, false, 9);
        farWall = Box({0, 0, 11}, {2, 2, 0.2f});
    }
};

TEST(Physics_Raycast, FiltersByMaskTriggersAndIgnoreSet) {
    QueryWorld w;
    const std::vector<ColliderId> ignoreNear{w.nearWall};
    struct Case {
        const char* name;
        QueryFilter filter;
        ColliderId expected;
    };
    // Ignoring the near wall by default reaches the enemy wall at 9, because the wall at 7 is
    // outside the default mask. With all layers asked for, that same ignore set stops at 7
    // instead.
    const Case cases[] = {
        {"default skips triggers", {}, w.nearWall},
        {"triggers when asked", {.hitTriggers = true}, w.trigger},
        {"ignore set", {.ignore = ignoreNear}, w.enemyWall},
        {"all layers reach Ignore Raycast", {.layerMask = kAllLayers, .ignore = ignoreNear}, w.ignoredLayer},
        {"enemy layer only", {.layerMask = 1u << 9}, w.enemyWall},
        {"no layer", {.layerMask = 0}, ColliderId{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueryHit hit;
        const bool any = w.world.Raycast({0, 0, 0}, {0, 0, 1}, kMaxQueryDistance, hit, c.filter);
        EXPECT_EQ(any, c.expected.valid());
        if (any) {
            EXPECT_EQ(hit.collider, c.expected);
            // The near face is half the 0.2 thickness before the centre, 4.9 for the near wall.
            // The ray starts at the origin along +z, so the distance and the z of the hit point
            // are the same number.
            const float face = w.world.Position(c.expected).z - 0.1f;
            EXPECT_NEAR(hit.distance, face, 1e-3f);
            EXPECT_NEAR(hit.point.z, face, 1e-3f);
            EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
        }
    }
    QueryHit hit;
    EXPECT_FALSE(w.world.Raycast({0, 0, 0}, {0, 0, 1}, 4.5f, hit));  // the wall is past the length
    EXPECT_FALSE(w.world.Raycast({0, 0, 0}, {0, 0, 0}, 100, hit));   // no direction
}

TEST(Physics_Raycast, ARayStartingInsideAShapeDoesNotHitIt) {
    Fixture f;
    ColliderDef hull;
    hull.shape.type = ShapeType::ConvexHull;
    // The eight corners of a cube from -1 to 1, the same solid as the box of size 2 below but
    // built as a hull.
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f})
            for (float z : {-1.f, 1.f}) hull.shape.points.push_back({x, y, z});
    ColliderDef capsule;
    capsule.shape.type = ShapeType::Capsule;
    capsule.shape.radius = 1;
    capsule.shape.height = 3;
    const ColliderId shapes[] = {f.Box({0, 0, 0}, {2, 2, 2}), f.Sphere({0, 0, 0}, 1),
                                 f.world.CreateCollider(hull), f.world.CreateCollider(capsule)};
    for (const ColliderId inside : shapes) {
        SCOPED_TRACE(inside.index);
        // All four shapes sit at the origin, so just one is enabled at a time; otherwise the ray
        // could hit another one.
        for (const ColliderId other : shapes) f.world.SetEnabled(other, other == inside);
        QueryHit hit;
        EXPECT_FALSE(f.world.Raycast({0, 0.3f, 0}, {0, 0, 1}, 10, hit));
        // From outside the same shape is hit on its surface.
        ASSERT_TRUE(f.world.Raycast({0, 0.3f, -5}, {0, 0, 1}, 10, hit));
        EXPECT_EQ(hit.collider, inside);
        // The ray runs at y = 0.3, where the unit sphere's surface is at z = -0.954, giving a
        // distance of 4.046. The flat faces of the box and hull give 4, so both limits are tight
        // around the shapes.
        EXPECT_LT(hit.distance, 4.05f);
        EXPECT_GT(hit.distance, 3.9f);
    }
}

TEST(Physics_Raycast, AllHitsComeOncePerColliderNearestFirst) {
    QueryWorld w;
    // A second, closer collider made later must still sort first.
    const ColliderId late = w.Sphere({0, 0, 1}, 0.25f);
    std::vector<QueryHit> hits;
    // The direction has length 2 on purpose: distances must still come out in world units, as the
    // 0.75 checked below shows. The default filter leaves out the trigger and the Ignore Raycast
    // wall, so four of the six colliders remain.
    EXPECT_EQ(w.world.RaycastAll({0, 0, 0}, {0, 0, 2}, kMaxQueryDistance, hits), 4u);
    std::vector<ColliderId> order;
    for (const QueryHit& h : hits) order.push_back(h.collider);
    EXPECT_EQ(order, (std::vector<ColliderId>{late, w.nearWall, w.enemyWall, w.farWall}));
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                               [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; }));
    EXPECT_NEAR(hits[0].distance, 0.75f, 1e-3f);
    hits.clear();
    // Within 6 units lie the late sphere at 0.75, the trigger at 2.9 and the near wall at 4.9. The
    // next wall starts at 6.9.
    EXPECT_EQ(w.world.RaycastAll({0, 0, 0}, {0, 0, 1}, 6, hits, {.hitTriggers = true}), 3u);
    EXPECT_EQ(hits[1].collider, w.trigger);
}

TEST(Physics_SphereCast, DistanceIsHowFarTheCentreTravels) {
    for (float radius : {0.1f, 0.25f, 0.5f}) {
        SCOPED_TRACE(radius);
        Fixture f;
        const ColliderId wall = f.Box({0, 0, -1.5f}, {4, 4, 1});  // face at z = -1
        QueryHit hit;
        ASSERT_TRUE(f.world.SphereCast({0, 0, 0}, radius, {0, 0, -1}, 5, hit));
        EXPECT_EQ(hit.collider, wall);
        // The sphere touches the wall when its centre is one radius short of it: a radius of 0.25
        // travels 0.75. The hit point, by contrast, is on the wall at z = -1.
        EXPECT_NEAR(hit.distance, 1 - radius, 2e-3f);
        EXPECT_NEAR(hit.point.z, -1, 2e-3f);
        EXPECT_NEAR(hit.normal.z, 1, 1e-3f);
        // With this length the front of the sphere gets to z = -0.9, which is 0.1 short of the
        // wall for every radius.
        EXPECT_FALSE(f.world.SphereCast({0, 0, 0}, radius, {0, 0, -1}, 0.9f - radius, hit));
    }
}

TEST(Physics_SphereCast, ShapesOverlappingTheStartAreNotHit) {
    Fixture f;
    // Surrounds the whole swept sphere at the start, 0.3 against 0.2, so the cast has to pass over
    // it and go on to the box ahead.
    const ColliderId around = f.Sphere({0, 0, 0}, 0.3f);
    const ColliderId ahead = f.Box({0, 0, 3}, {2, 2, 0.2f});
    QueryHit hit;
    ASSERT_TRUE(f.world.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.collider, ahead);
    EXPECT_NE(hit.collider, around);
}

TEST(Physics_OverlapSphere, TestsTrueShapesAndReturnsASnapshot) {
    Fixture f;
    // A box turned 45° about Y: its bounding box reaches x = 0.707 + 0.707, its face only 1.
    ColliderDef turned;
    turned.shape.size = {2, 2, 2};
    turned.position = {0, 0, 0};
    turned.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const ColliderId box = f.world.CreateCollider(turned);
    const ColliderId trigger = f.Sphere({-3, 0, 0}, 0.5f, BodyType::Static, true);
    const ColliderId ignored = f.Sphere({0, 3, 0}, 0.5f, BodyType::Static, false, kIgnoreRaycastLayer);
    struct Case {
        glm::vec3 centre;
        float radius;
        QueryFilter filter;
        std::vector<ColliderId> expected;
    };
    // The turned box has a face 1 away from the centre along the x = z diagonal. The first centre
    // is 1.7 out on that diagonal, so a radius of 0.3 leaves a gap of 0.4 even though it lies
    // within the bounding box, which ends at 1.414.
    const Case cases[] = {
        {{1.2f, 0, 1.2f}, 0.3f, {}, {}},  // inside the bounding box corner, outside the shape
        {{1.2f, 0, 0}, 0.3f, {}, {box}},  // near the turned edge
        {{-3, 0, 0}, 0.2f, {}, {}},       // a trigger, not asked for
        {{-3, 0, 0}, 0.2f, {.hitTriggers = true}, {trigger}},
        {{0, 3, 0}, 0.2f, {}, {}},  // Ignore Raycast is not in the default mask
        {{0, 2, 0}, 2.0f, {.layerMask = kAllLayers}, {box, ignored}},
    };
    for (const Case& c : cases) {
        std::vector<ColliderId> out;
        f.world.OverlapSphere(c.centre, c.radius, out, c.filter);
        // Lists are compared in order, so the last case also expects the box, which was made
        // first, ahead of the ignored sphere.
        EXPECT_EQ(out, c.expected) << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
    std::vector<ColliderId> snapshot;
    f.world.OverlapSphere({0, 2, 0}, 2.0f, snapshot, {.layerMask = kAllLayers});
    f.world.DestroyCollider(box);
    EXPECT_EQ(snapshot.size(), 2u);  // destroying what was found does not change the list
    // The list keeps the handle of a collider that is gone, so a caller that destroys things while
    // walking through it must ask IsAlive before using an entry.
    EXPECT_FALSE(f.world.IsAlive(snapshot[0]));
}

// Forces

TEST(Physics_Forces, EachModeChangesVelocityForOneStepOnly) {
    struct Case {
        ForceMode mode;
        float dvPerUnit;  // velocity change per unit of input, for a 2 kg body over one step
    };
    const float mass = 2;
    // For 2 kg and a 0.02 s step, an input of 10 gives 0.1 m/s as a Force, 0.2 as an Acceleration,
    // 5 as an Impulse and 10 as a VelocityChange. Only the first two depend on the step length,
    // and only Force and Impulse depend on the mass.
    const Case cases[] = {{ForceMode::Force, kDt / mass},
                          {ForceMode::Acceleration, kDt},
                          {ForceMode::Impulse, 1 / mass},
                          {ForceMode::VelocityChange, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Fixture f;
        ColliderDef d;
        d.body.type = BodyType::Dynamic;
        d.body.mass = mass;
        d.body.useGravity = false;
        d.body.angularDrag = 0;
        const ColliderId body = f.world.CreateCollider(d);
        f.world.AddForce(body, {10, 0, 0}, c.mode);
        f.world.AddForce(body, {0, 0, 5}, c.mode);        // forces add up within a step
        EXPECT_EQ(f.world.Velocity(body), glm::vec3(0));  // nothing happens before the step
        f.world.Step(kDt);
        const glm::vec3 expected = glm::vec3(10, 0, 5) * c.dvPerUnit;
        EXPECT_NEAR(f.world.Velocity(body).x, expected.x, 1e-4f);
        EXPECT_NEAR(f.world.Velocity(body).z, expected.z, 1e-4f);
        f.world.Step(kDt);
        EXPECT_NEAR(f.world.Velocity(body).x, expected.x, 1e-4f);  // cleared: no second push
    }
}

TEST(Physics_Forces, TorqueTurnsABodyForOneStep) {
    Fixture f;
    ColliderDef d;
    d.shape.type = ShapeType::Sphere;
    d.body.type = BodyType::Dynamic;
    d.body.useGravity = false;
    d.body.angularDrag = 0;
    const ColliderId body = f.world.CreateCollider(d);
    // VelocityChange adds to the spin directly, so the expected 3 rad/s needs no moment of
    // inertia.
    f.world.AddTorque(body, {0, 3, 0}, ForceMode::VelocityChange);
    f.world.Step(kDt);
    EXPECT_NEAR(f.world.AngularVelocity(body).y, 3, 1e-4f);
    f.world.Step(kDt);
    // With no angular drag the spin stays at 3. A torque that was not cleared after its step would
    // have made it 6.
    EXPECT_NEAR(f.world.AngularVelocity(body).y, 3, 1e-4f);
}

TEST(Physics_Forces, ExplosionForceFallsOffLinearlyToTheRadius) {
    const float force = 10, radius = 5;
    Fixture f;
    struct Body {
        float distance;
        ColliderId id;
    };
    std::vector<Body> bodies;
    for (float d : {0.5f, 2.0f, 4.0f, 4.9f, 6.0f}) {
        ColliderDef def;
        def.shape.type = ShapeType::Sphere;
        def.shape.radius = 0.1f;
        def.body.type = BodyType::Dynamic;
        def.body.useGravity = false;
        def.position = {d, 0, static_cast<float>(bodies.size()) * 0.5f};  // apart, all at distance ≈ d
        // Bodies are spread along z so that they do not touch, and x is then chosen to keep each
        // at distance d from the origin. For d = 4 the third body has z = 1 and x = √15, about
        // 3.87.
        def.position.x = std::sqrt(d * d - def.position.z * def.position.z);
        bodies.push_back({d, f.world.CreateCollider(def)});
    }
    for (const Body& b : bodies)
        f.world.AddExplosionForce(b.id, force, {0, 0, 0}, radius, 0, ForceMode::VelocityChange);
    f.world.Step(kDt);
    for (const Body& b : bodies) {
        SCOPED_TRACE(b.distance);
        const glm::vec3 v = f.world.Velocity(b.id);
        // A body at 2 gets 10 · (1 - 2/5) = 6 and one at 4.9 gets 0.2. The body at 6 is past the
        // radius and gets nothing.
        const float expected = b.distance < radius ? force * (1 - b.distance / radius) : 0;
        EXPECT_NEAR(glm::length(v), expected, 1e-3f);
        if (expected > 0) {  // pushed straight away from the centre
            // The position is read after the step, when the body has already moved, but it moved
            // along the line from the centre and so the direction is unchanged.
            EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(f.world.Position(b.id))), 1, 1e-4f);
        }
    }
}

TEST(Physics_Forces, UpwardsModifierLiftsWhatItPushes) {
    Fixture f;
    ColliderDef d;
    d.body.type = BodyType::Dynamic;
    d.body.useGravity = false;
    d.position = {3, 0, 0};
    const ColliderId body = f.world.CreateCollider(d);
    f.world.AddExplosionForce(body, 10, {0, 0, 0}, 0, 1.5f, ForceMode::VelocityChange);
    f.world.Step(kDt);
    const glm::vec3 v = f.world.Velocity(body);
    // The push acts as if the centre were 1.5 lower: from there the body is 3 across and 1.5 up, a
    // slope of 0.5. The modifier turns the push without making it stronger, so the speed is still
    // the full 10.
    EXPECT_NEAR(v.y / v.x, 1.5f / 3.0f, 1e-3f);
    EXPECT_NEAR(glm::length(v), 10, 1e-3f);  // radius 0: no falloff
}

TEST(Physics_Bodies, GravityDragAndFrozenAxesShapeTheMotion) {
    Fixture f;
    // Takes the settings by value and makes the body dynamic whatever was passed, so each call
    // below names only what sets it apart.
    auto make = [&](BodyDef b) {
        ColliderDef d;
        d.body = b;
        d.body.type = BodyType::Dynamic;
        return f.world.CreateCollider(d);
    };
    const ColliderId falling = make({.useGravity = true});
    const ColliderId floating = make({.useGravity = false});
    const ColliderId dragged = make({.drag = 5, .useGravity = false});
    const ColliderId frozen =
        make({.useGravity = false, .freezePosition = {.x = true}, .freezeRotation = {.y = true}});
    for (ColliderId id : {dragged, frozen}) f.world.SetVelocity(id, {0, 0, 4});
    // The push is along the frozen x axis and must vanish, while the velocity along z survives.
    // The torque has a frozen and a free part, so the same call shows that y is held and x still
    // turns.
    f.world.AddForce(frozen, {3, 0, 0}, ForceMode::VelocityChange);
    f.world.AddTorque(frozen, {2, 2, 0}, ForceMode::VelocityChange);
    f.world.Step(kDt);
    EXPECT_NEAR(f.world.Velocity(falling).y, -9.81f * kDt, 1e-4f);
    EXPECT_EQ(f.world.Velocity(floating), glm::vec3(0));
    // One step divides the speed by 1 + 5 · 0.02 = 1.1, which takes 4 down to about 3.64.
    EXPECT_NEAR(f.world.Velocity(dragged).z, 4 / (1 + 5 * kDt), 1e-3f);
    EXPECT_EQ(f.world.Velocity(frozen).x, 0);
    EXPECT_NEAR(f.world.Velocity(frozen).z, 4, 1e-4f);
    EXPECT_EQ(f.world.AngularVelocity(frozen).y, 0);
    // The limit is below the 2 that was asked for because this body keeps its default angular
    // drag.
    EXPECT_GT(f.world.AngularVelocity(frozen).x, 1.9f);
}

struct DragCase {
    float step;  // seconds, the world's fixed step
    float drag;  // 1/s
};

// Drag shrinks the velocity by 1/(1 + drag·dt) in each step of whatever length the world steps, and
// a drag high enough to stop a body in a few steps does not stop it in one.
TEST(Physics_Bodies, DragShrinksEachStepByItsOwnLength) {
    for (auto c : {DragCase{0.02f, 0.2f},
                   {0.02f, 5},
                   {0.02f, 50},
                   {0.01f, 5},
                   {0.01f, 50},
                   {1.0f / 60, 2},
                   {0.05f, 5}}) {
        PhysicsWorld world;
        ColliderDef d;
        d.body = {.type = BodyType::Dynamic, .drag = c.drag, .angularDrag = c.drag, .useGravity = false};
        const ColliderId body = world.CreateCollider(d);
        world.SetVelocity(body, {0, 0, 4});
        world.SetAngularVelocity(body, {0, 2, 0});
        world.Step(c.step);
        // At a step of 0.02 s a drag of 50 halves the speed, from 4 to 2. A rule of 1 - drag · dt
        // would give 0 there, so this case tells the two apart.
        const float shrink = 1 / (1 + c.drag * c.step);
        EXPECT_NEAR(world.Velocity(body).z, 4 * shrink, 1e-4f) << c.step << " s, drag " << c.drag;
        EXPECT_NEAR(world.AngularVelocity(body).y, 2 * shrink, 1e-4f) << c.step << " s, drag " << c.drag;
    }
}

// The same drag takes the same share of the speed away over a second whether the world steps at
// 50 or at 100 steps a second (as closely as the per-step rule allows: the gap shrinks with drag·dt).
TEST(Physics_Bodies, DragDecaysTheSameOverASecondAtTwoFixedSteps) {
    for (float drag : {0.2f, 1.0f, 2.0f}) {
        float perSecond[2];
        const float steps[2] = {0.02f, 0.01f};
        for (int k = 0; k < 2; ++k) {
            PhysicsWorld world;
            ColliderDef d;
            d.body = {.type = BodyType::Dynamic, .drag = drag, .useGravity = false};
            const ColliderId body = world.CreateCollider(d);
            world.SetVelocity(body, {0, 0, 10});
            // Rounded rather than cut off, so that a quotient just under 50 or 100 does not lose a
            // step.
            const int n = static_cast<int>(std::lround(1.0f / steps[k]));
            for (int i = 0; i < n; ++i) world.Step(steps[k]);
            perSecond[k] = world.Velocity(body).z / 10;
            // The per-step factor multiplied up over a second. For a drag of 2 it leaves 1.04^-50,
            // about 0.141, at 50 steps and 1.02^-100, about 0.138, at 100 steps.
            EXPECT_NEAR(perSecond[k], std::pow(1 + drag * steps[k], -1.0f / steps[k]), 1e-4f)
                << steps[k] << " s, drag " << drag;
        }
        // The allowed gap grows with the square of the drag. For a drag of 2 the ratio is about
        // 0.981, well within the 0.04 allowed.
        EXPECT_NEAR(perSecond[1] / perSecond[0], 1.0f, drag * drag * 0.01f) << "drag " << drag;
    }
}

TEST(Physics_Bodies, KinematicMovePushesWhatIsInTheWayAndStaticsDoNotMove) {
    Fixture f;
    const ColliderId pusher = f.Box({0, 0, 0}, {1, 1, 1}, BodyType::Kinematic);
    // The crate's near face is at 0.55 and the pusher's at 0.5, so they start just apart. The
    // pusher's face ends at 1, which would put the crate's centre at 1.5; the check for 1.3 leaves
    // room for some overlap.
    const ColliderId crate = f.Box({1.05f, 0, 0}, {1, 1, 1}, BodyType::Dynamic);
    for (int i = 1; i <= 10; ++i) {
        // The target is an absolute position, not an offset, and is reached during the next step.
        // Moving in ten small parts lets contacts push the crate along.
        f.world.MovePosition(pusher, {0.05f * i, 0, 0});
        f.world.Step(kDt);
    }
    EXPECT_NEAR(f.world.Position(pusher).x, 0.5f, 1e-5f);
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    f.world.MoveRotation(pusher, turned);
    // Both q and -q stand for the same rotation, so the absolute value of the dot product is
    // compared. Until the step runs the pusher is still unturned.
    EXPECT_NEAR(std::abs(glm::dot(f.world.Rotation(pusher), glm::quat(1, 0, 0, 0))), 1,
                1e-6f);  // at the step
    f.world.Step(kDt);
    EXPECT_NEAR(std::abs(glm::dot(f.world.Rotation(pusher), turned)), 1, 1e-5f);
    EXPECT_NEAR(f.world.Position(pusher).x, 0.5f, 1e-5f);
    EXPECT_GT(f.world.Position(crate).x, 1.3f);
    const ColliderId wall = f.Box({0, 5, 0}, {1, 1, 1});
    f.world.AddForce(wall, {100, 0, 0}, ForceMode::VelocityChange);
    f.world.MovePosition(wall, {3, 5, 0});
    f.world.Step(kDt);
    // A static body ignores both the push and the move, and its position is compared exactly.
    EXPECT_EQ(f.world.Position(wall), glm::vec3(0, 5, 0));
}

TEST(Physics_Bodies, ContinuousBodiesDoNotTunnelThroughThinWalls) {
    struct Case {
        bool continuous;
        bool stopped;
    };
    // Without continuous detection the bullet is at z = 0, 3 and 6 after successive steps, and
    // none of these touches the wall at 5. With it, the bullet has to be still in front of the
    // wall after five steps.
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.continuous);
        Fixture f;
        f.Box({0, 0, 5}, {4, 4, 0.05f});
        ColliderDef d;
        d.shape.type = ShapeType::Sphere;
        d.shape.radius = 0.1f;
        d.body.type = BodyType::Dynamic;
        d.body.useGravity = false;
        d.body.continuous = c.continuous;
        const ColliderId bullet = f.world.CreateCollider(d);
        f.world.SetVelocity(bullet, {0, 0, 150});  // 3 m per step
        for (int i = 0; i < 5; ++i) f.world.Step(kDt);
        EXPECT_EQ(f.world.Position(bullet).z < 5, c.stopped);
    }
}

TEST(Physics_Bodies, NonFiniteInputIsIgnoredAndTheWorldGoesOn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Fixture f;
    const ColliderId ground = f.Box({0, -0.5f, 0}, {10, 1, 10});
    ColliderDef d;
    d.body.type = BodyType::Dynamic;
    d.position = {0, 2, 0};
    const ColliderId body = f.world.CreateCollider(d);
    f.world.AddForce(body, {nan, 0, 0});
    f.world.AddForce(body, {0, inf, 0}, ForceMode::Impulse);
    f.world.AddTorque(body, {nan, nan, nan});
    f.world.AddExplosionForce(body, nan, {0, 0, 0}, 5);
    f.world.SetVelocity(body, {inf, 0, 0});
    f.world.SetPose(body, {nan, 0, 0}, glm::quat(1, 0, 0, 0));
    // A step of no valid length must leave the world as it is; one that went through would spoil
    // every position after it.
    f.world.Step(nan);
    // Two seconds, while the fall of 1.5 m takes about 0.55 s, so the body has come to rest on the
    // ground by the time it is checked.
    for (int i = 0; i < 100; ++i) f.world.Step(kDt);
    const glm::vec3 p = f.world.Position(body);
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0.5f, 0.02f);  // it fell and landed as if nothing had been asked
    QueryHit hit;
    EXPECT_FALSE(f.world.Raycast({nan, 5, 0}, {0, -1, 0}, 10, hit));
    // Aimed away from the middle, where the fallen body lies, so that the ray meets the ground
    // itself.
    ASSERT_TRUE(f.world.Raycast({3, 5, 3}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, ground);
    ColliderDef bad;
    bad.position = {nan, 0, 0};
    bad.shape.size = {inf, 1, 1};
    // Creation does not fail on bad numbers: a usable handle comes back and the position that was
    // not finite is replaced by zero.
    const ColliderId fixed = f.world.CreateCollider(bad);
    EXPECT_EQ(f.world.Position(fixed), glm::vec3(0));
}

TEST(Physics_Bodies, TheSameWorldStepsToTheSamePoses) {
    auto run = [] {
        Fixture f;
        f.Box({0, -0.5f, 0}, {20, 1, 20});
        std::vector<ColliderId> bodies;
        for (int i = 0; i < 40; ++i) {
            ColliderDef d;
            d.shape.type = i % 2 ? ShapeType::Sphere : ShapeType::Box;
            d.shape.radius = 0.4f;
            d.shape.size = {0.7f, 0.7f, 0.7f};
            d.body.type = BodyType::Dynamic;
            // Eight rows of five, with small shifts in z and a different turn for each body, fall
            // onto one another. The many contacts make the result sensitive to the order in which
            // they are solved, so any dependence on memory addresses or leftover state is likely
            // to show.
            d.position = {(i % 5) * 0.9f - 2, 1 + (i / 5) * 0.8f, (i % 3) * 0.3f};
            d.rotation = glm::angleAxis(0.1f * static_cast<float>(i), glm::normalize(glm::vec3(1, 2, 3)));
            bodies.push_back(f.world.CreateCollider(d));
        }
        for (int i = 0; i < 120; ++i) f.world.Step(kDt);
        std::vector<float> poses;
        for (ColliderId id : bodies) {
            const glm::vec3 p = f.world.Position(id);
            const glm::quat q = f.world.Rotation(id);
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return poses;
    };
    const std::vector<float> first = run();
    // Exact equality is meant here, and a tolerance would hide the first small drift. Each run
    // builds its own world, so nothing carries over between them.
    EXPECT_EQ(run(), first);  // bit for bit: headless replays depend on it
}

TEST(Physics_Contacts, AFallingBodyReportsOneCollisionEnterWithTheGround) {
    Fixture f;
    const ColliderId ground = f.Box({0, -0.5f, 0}, {20, 1, 20});
    ColliderDef d;
    d.shape.type = ShapeType::Sphere;
    d.shape.radius = 0.5f;
    d.body.type = BodyType::Dynamic;
    d.position = {0, 2, 0};
    const ColliderId ball = f.world.CreateCollider(d);
    int enters = 0;
    CollisionEvent first;
    // Three seconds, far longer than the fall, so a resting ball that kept losing and regaining
    // contact would add further events and fail the count.
    for (int i = 0; i < 150; ++i) {
        f.world.Step(kDt);
        for (const CollisionEvent& e : f.world.collisionEvents()) {
            // Keeps the first event for the checks below and counts them all.
            if (enters++ == 0) first = e;
        }
    }
    EXPECT_EQ(enters, 1);
    ASSERT_EQ(first.a, ground);  // lower handle first
    EXPECT_EQ(first.b, ball);
    EXPECT_NEAR(first.normal.y, -1, 1e-3f);     // from the ball towards the ground
    EXPECT_GT(first.relativeVelocity.y, 4.0f);  // the ground comes up at the ball at about 6 m/s
    EXPECT_NEAR(f.world.Position(ball).y, 0.5f, 0.02f);
}

TEST(Physics_Shapes, CentreOffsetScaleAndBoundsFollowTheDefinition) {
    Fixture f;
    ColliderDef d;
    d.shape.size = {1, 2, 1};
    // The scale applies to the centre offset as well as the size. The offset of 1 becomes 2 and
    // the height of 2 becomes 4, so the box spans y = 0 to 4 above its pivot.
    d.shape.center = {0, 1, 0};
    d.scale = {2, 2, 2};
    d.position = {5, 0, 0};
    const ColliderId box = f.world.CreateCollider(d);
    glm::vec3 mn, mx;
    ASSERT_TRUE(f.world.Bounds(box, mn, mx));
    EXPECT_NEAR(mn.y, 0, 1e-4f);
    EXPECT_NEAR(mx.y, 4, 1e-4f);
    EXPECT_NEAR(mx.x - mn.x, 2, 1e-4f);
    EXPECT_EQ(f.world.Position(box), glm::vec3(5, 0, 0));  // the pivot, not the shape's centre
    EXPECT_NEAR(f.world.CentreOfMass(box).y, 2, 1e-5f);
    QueryHit hit;
    ASSERT_TRUE(f.world.Raycast({5, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 4, 1e-3f);
}

TEST(Physics_Shapes, TriangleMeshesAreHitFromTheFrontAndBadIndicesAreDropped) {
    Fixture f;
    ColliderDef d;
    d.shape.type = ShapeType::TriangleMesh;
    d.shape.points = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The first two triangles are wound so that their front faces up. Index 9 is outside the four
    // points, so the third triangle alone is dropped and the floor is still made from the rest.
    d.shape.indices = {0, 2, 1, 0, 3, 2, 0, 1, 9};  // the last triangle points past the vertices
    const ColliderId floor = f.world.CreateCollider(d);
    QueryHit hit;
    // With x equal to z the ray meets the diagonal edge that both triangles share, so the hit must
    // not slip through between them.
    ASSERT_TRUE(f.world.Raycast({1, 3, 1}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_FALSE(f.world.Raycast({1, -3, 1}, {0, 1, 0}, 10, hit));  // its back face
}

}  // namespace
}  // namespace platform
