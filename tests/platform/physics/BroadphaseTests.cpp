// The layered broad phase under the physics world: colliders moved every frame (a crowd's hit boxes)
// are still found by rays, triggers and falling bodies, while pairs that could never matter are not
// searched at all.
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

constexpr float kDt = 0.02f;
const glm::quat kIdentity(1, 0, 0, 0);

ColliderId Box(PhysicsWorld& w, glm::vec3 pos, glm::vec3 size, BodyType type = BodyType::Static,
               bool trigger = false, int layer = 0) {
    ColliderDef d;
    d.shape.type = ShapeType::Box;
    d.shape.size = size;
    d.body.type = type;
    d.body.useGravity = type == BodyType::Dynamic;
    d.body.mass = 1;
    d.position = pos;
    d.isTrigger = trigger;
    d.layer = layer;
    return w.CreateCollider(d);
}

bool Entered(const PhysicsWorld& w, ColliderId a, ColliderId b) {
    for (const TriggerEvent& e : w.triggerEvents())
        if (e.phase == TriggerPhase::Enter && ((e.a == a && e.b == b) || (e.a == b && e.b == a))) return true;
    return false;
}

bool Overlapping(const PhysicsWorld& w, ColliderId a, ColliderId b) {
    for (const TriggerEvent& e : w.triggerEvents())
        if (e.phase != TriggerPhase::Exit && ((e.a == a && e.b == b) || (e.a == b && e.b == a))) return true;
    return false;
}

const LayeredBroadphase& Broadphase(PhysicsWorld& w) {
    return *static_cast<const LayeredBroadphase*>(w.bullet().getBroadphase());
}

// A hit box moved by a pose each frame, by a breath, a stride or a teleport, with or without steps
// in between: a ray meets it where it is now and not where it was.
TEST(Physics_Broadphase, RayMeetsAMovedBoxWhereItIsNow) {
    struct Case {
        const char* name;
        glm::vec3 to;
        BodyType type;
        bool stepBetween;
    };
    const Case cases[] = {
        {"breath", {0.02f, 0, 0}, BodyType::Static, true},
        {"stride", {0.6f, 0, 0}, BodyType::Static, true},
        {"stride, no step", {0.6f, 0, 0}, BodyType::Static, false},
        {"teleport", {40, 3, -25}, BodyType::Static, true},
        {"kinematic teleport, no step", {40, 3, -25}, BodyType::Kinematic, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        Box(w, {0, -1, 0}, {200, 0.2f, 200});  // the ground, never moved
        const ColliderId box = Box(w, {0, 1, 0}, {0.2f, 0.2f, 0.2f}, c.type);
        w.Step(kDt);
        // Ten frames of small moves first, as a walking body's boxes have.
        for (int i = 1; i <= 10; ++i) {
            w.SetPose(box, glm::vec3(0, 1, 0) + c.to * (float(i) / 10.0f), kIdentity);
            if (c.stepBetween) w.Step(kDt);
        }
        const glm::vec3 at = glm::vec3(0, 1, 0) + c.to;
        QueryHit hit;
        ASSERT_TRUE(w.Raycast(at + glm::vec3(0, 0, -5), {0, 0, 1}, 10, hit));
        EXPECT_EQ(hit.collider, box);
        EXPECT_NEAR(hit.distance, 4.9f, 0.01f);
        // Nothing is left at the old place.
        if (glm::length(c.to) > 0.3f) {
            const bool old = w.Raycast({0, 1, -5}, {0, 0, 1}, 10, hit);
            EXPECT_FALSE(old && hit.collider == box);
        }
    }
}

// A fist's trigger meets a moving hit box, the trigger moving, the box moving, or both; a hit box of
// a layer the trigger's layer ignores is never met, until the pair is switched on, and then at once
// though neither moves.
TEST(Physics_Broadphase, TriggersMeetMovedBoxesOfTheLayersTheyMeet) {
    struct Case {
        const char* name;
        bool moveFist, moveBox;
    };
    for (const Case& c :
         {Case{"fist moves", true, false}, Case{"box moves", false, true}, Case{"both move", true, true}}) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.layers().SetCollide(3, 4, false);
        const ColliderId fist = Box(w, {0, 1, 0}, {0.1f, 0.1f, 0.1f}, BodyType::Kinematic, true, 3);
        const ColliderId met = Box(w, {3, 1, 0}, {0.3f, 0.3f, 0.3f}, BodyType::Static, false, 0);
        const ColliderId ignored = Box(w, {3, 1, 0}, {0.3f, 0.3f, 0.3f}, BodyType::Static, false, 4);
        w.Step(kDt);
        EXPECT_FALSE(Overlapping(w, fist, met));
        // They close in over several frames, by strides of about half a metre.
        const float meet = c.moveFist && c.moveBox ? 1.5f : c.moveFist ? 3.0f : 0.0f;
        for (int i = 1; i <= 6; ++i) {
            const float t = float(i) / 6.0f;
            if (c.moveFist) w.SetPose(fist, {meet * t, 1, 0}, kIdentity);
            if (c.moveBox) {
                w.SetPose(met, {3 + (meet - 3) * t, 1, 0}, kIdentity);
                w.SetPose(ignored, {3 + (meet - 3) * t, 1, 0}, kIdentity);
            }
            w.Step(kDt);
        }
        EXPECT_TRUE(Overlapping(w, fist, met));
        EXPECT_FALSE(Overlapping(w, fist, ignored));
        w.Step(kDt);
        EXPECT_FALSE(Overlapping(w, fist, ignored));
        // The game switches the layer pair on while both rest where they are.
        w.layers().SetCollide(3, 4, true);
        w.Step(kDt);
        EXPECT_TRUE(Entered(w, fist, ignored));
        // And away again: the pair ends.
        w.SetPose(fist, {-20, 1, 0}, kIdentity);
        w.Step(kDt);
        EXPECT_FALSE(Overlapping(w, fist, met));
        EXPECT_FALSE(Overlapping(w, fist, ignored));
    }
}

// A falling body lands on a box that was carried under it frame by frame, and is not held up where
// the box used to be.
TEST(Physics_Broadphase, DynamicBodyLandsOnABoxMovedUnderIt) {
    PhysicsWorld w;
    const ColliderId shelf = Box(w, {5, 0, 0}, {1, 0.2f, 1});
    for (int i = 1; i <= 10; ++i) {
        w.SetPose(shelf, {5 - 0.5f * float(i), 0, 0}, kIdentity);
        w.Step(kDt);
    }
    const ColliderId crate = Box(w, {0, 2, 0}, {0.4f, 0.4f, 0.4f}, BodyType::Dynamic);
    for (int i = 0; i < 60; ++i) w.Step(kDt);  // settled, not yet asleep
    EXPECT_NEAR(w.Position(crate).y, 0.3f, 0.05f);
    // Carried away, the shelf leaves the crate to fall.
    w.SetPose(shelf, {30, 0, 0}, kIdentity);
    for (int i = 0; i < 30; ++i) w.Step(kDt);
    EXPECT_LT(w.Position(crate).y, -0.5f);
}

// Solid colliders that cannot move each other (a crowd's hit boxes, capsules and the level) never
// become pairs however they overlap, and one that rests, or stirs within its leaf, is not searched
// again; a trigger among them still pairs with each.
TEST(Physics_Broadphase, OnlyPairsThatCanMatterAreSearched) {
    PhysicsWorld w;
    std::vector<ColliderId> crowd;
    for (int i = 0; i < 16; ++i)
        crowd.push_back(Box(w, {0.05f * float(i), 1, 0}, {0.3f, 0.3f, 0.3f},
                            i % 2 ? BodyType::Kinematic : BodyType::Static));
    w.Step(kDt);
    EXPECT_EQ(w.bullet().getPairCache()->getNumOverlappingPairs(), 0);
    for (int frame = 0; frame < 3; ++frame) {
        for (size_t i = 0; i < crowd.size(); ++i)
            w.SetPose(crowd[i], {0.05f * float(i) + 0.3f * float(frame + 1), 1, 0}, kIdentity);
        w.Step(kDt);
        EXPECT_EQ(w.bullet().getPairCache()->getNumOverlappingPairs(), 0);
        EXPECT_EQ(Broadphase(w).searchedLastStep(), static_cast<int>(crowd.size()));
    }
    w.Step(kDt);
    EXPECT_EQ(Broadphase(w).searchedLastStep(), 0);
    for (size_t i = 0; i < crowd.size(); ++i)
        w.SetPose(crowd[i], {0.05f * float(i) + 0.91f, 1, 0}, kIdentity);  // 1 cm: inside the leaf
    w.Step(kDt);
    EXPECT_EQ(Broadphase(w).searchedLastStep(), 0);

    const ColliderId volume = Box(w, {1.2f, 1, 0}, {3, 1, 1}, BodyType::Static, true);
    w.Step(kDt);
    EXPECT_EQ(w.bullet().getPairCache()->getNumOverlappingPairs(), static_cast<int>(crowd.size()));
    for (ColliderId id : crowd) EXPECT_TRUE(Entered(w, volume, id));
}

}  // namespace
}  // namespace platform
