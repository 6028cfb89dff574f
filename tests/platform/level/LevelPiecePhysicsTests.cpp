// The colliders a placed piece makes: static shapes on the part's layer that rays and the character
// meet, trigger volumes with their tag, and hinged leaves whose colliders swing with them.
#include <gtest/gtest.h>

#include "LevelTestWorld.h"
#include "platform/core/Transform.h"
#include "platform/level/LevelHinge.h"
#include "platform/level/LevelPiece.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

using namespace platform;

// Four parts go in and three colliders come out, in the order of the parts. The slab and the climb
// volume name their own layers, while the ramp names none and must take the one given to Place.
TEST(LevelPiece, MakesOneStaticColliderPerCollidingPartOnItsLayer) {
    LevelTestWorld w;
    PiecePart slab = BoxPart({0, -0.15f, 0}, {10, 0.3f, 10}, PartNav::Walkable, PartCollider::Solid);
    slab.layer = "Ground";
    // BoxPart defaults to no collider, so this part is skipped and the ramp moves up to index 1.
    PiecePart trim = BoxPart({0, 0.05f, 0}, {1, 0.1f, 1});  // drawn only
    PiecePart ramp = BoxPart({3, 0.5f, 0}, {2, 1, 3}, PartNav::Walkable, PartCollider::Solid);
    ramp.shape = PartShape::Ramp;
    PiecePart climb = BoxPart({-3, 1.5f, 0}, {0.8f, 3, 0.6f}, PartNav::None, PartCollider::Trigger);
    climb.visible = false;
    climb.layer = "Parkour";
    climb.tag = "Ladder";
    // The piece's layer differs from both named layers, so the test can tell a part's own layer
    // from the fallback.
    LevelPiece& piece = w.Place({slab, trim, ramp, climb}, {0, 0, 0}, 0, Physics::NameToLayer("Cover"));

    ASSERT_EQ(piece.colliders().size(), 3u);
    auto* floor = dynamic_cast<BoxCollider*>(piece.colliders()[0].get());
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->size(), slab.size);
    EXPECT_FALSE(floor->isTrigger());
    EXPECT_EQ(floor->attachedRigidbody(), nullptr) << "level pieces are static";
    EXPECT_EQ(floor->gameObject().layer, Physics::NameToLayer("Ground"));
    // Each collider sits on a child object rather than on the piece. A game object has one layer
    // and one tag, so parts that differ in these need objects of their own.
    EXPECT_EQ(&floor->transform().parent()->gameObject(), &piece.gameObject());

    // A box collider cannot follow a slope, so the ramp becomes a convex mesh instead.
    auto* hull = dynamic_cast<MeshCollider*>(piece.colliders()[1].get());
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->convex());
    EXPECT_EQ(hull->gameObject().layer, Physics::NameToLayer("Cover")) << "no layer named: the piece's";

    Collider* volume = piece.colliders()[2].get();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    EXPECT_EQ(volume->gameObject().tag, "Ladder");
    EXPECT_EQ(volume->gameObject().layer, Physics::NameToLayer("Parkour"));
}

TEST(LevelPiece, RaysMeetTheFloorTopAndTheRampSlopeButPassTheClimbVolume) {
    LevelTestWorld w;
    PiecePart slab = BoxPart({0, -0.15f, 0}, {10, 0.3f, 10}, PartNav::Walkable, PartCollider::Solid);
    // The height grows by 1 over 4 m, or 0.25 per metre. With the piece at z = 20, a ray at z = 20
    // meets the middle at 0.5 and one at z = 21 meets 0.75.
    PiecePart ramp = BoxPart({3, 0.5f, 0}, {2, 1, 4}, PartNav::Walkable, PartCollider::Solid);
    ramp.shape = PartShape::Ramp;  // rises from z = -2 (height 0) to z = +2 (height 1)
    PiecePart climb = BoxPart({-3, 1.5f, 0}, {0.8f, 3, 0.6f}, PartNav::None, PartCollider::Trigger);
    w.Place({slab, ramp, climb}, {0, 0, 20});
    w.Run(0.1f);
    struct Case {
        glm::vec3 from;
        float groundY;
    };
    for (const Case& c : {Case{{-1, 5, 20}, 0.0f}, Case{{3, 5, 20}, 0.5f}, Case{{3, 5, 21}, 0.75f},
                          Case{{-3, 5, 20}, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.from.x << ", " << c.from.z);
        RaycastHit hit;
        // Triggers are left out unless asked for, so the ray at x = -3 goes through the climb
        // volume and reaches the slab at 0.
        ASSERT_TRUE(Physics::Raycast(c.from, {0, -1, 0}, hit, 10));
        EXPECT_NEAR(hit.point.y, c.groundY, 0.02f);
    }
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({-3, 5, 20}, {0, -1, 0}, hit, 10, kDefaultQueryLayers, QueryTriggers::Collide));
    // The volume's centre at 1.5 plus half its height of 3 puts its top at 3.0.
    EXPECT_NEAR(hit.point.y, 3.0f, 0.02f) << "asked for, the climb volume is found";
}

TEST(LevelHinge, GateLeavesSwingOpenAndShutWithTheirColliders) {
    LevelTestWorld w;
    GameObject* gate = w.PlaceTemplate("kit/Gate", {0, 0, 0});
    ASSERT_NE(gate, nullptr);
    std::vector<LevelHinge*> leaves = gate->GetComponentsInChildren<LevelHinge>();
    // This has to stop the test on a wrong count, because leaves[0] is read further down.
    ASSERT_EQ(leaves.size(), 2u);
    // The template stands open: a ray along the gate line passes where the closed leaves would be.
    w.Run(0.1f);
    for (LevelHinge* leaf : leaves) EXPECT_FLOAT_EQ(leaf->angle(), leaf->openAngle);
    // The ray runs 6 m from z = -3 to z = 3, so it crosses the whole gate line.
    EXPECT_FALSE(Physics::Raycast({0, 1, -3}, {0, 0, 1}, 6));

    // The message is matched by its name, so this also covers the route by which other objects can
    // work a gate without knowing the hinge type.
    for (LevelHinge* leaf : leaves) leaf->gameObject().SendMessage("Close");
    // At 60 degrees per second, half a second covers about 30 of the 95 degrees, so the leaf must
    // still be on its way.
    w.Run(0.5f);
    EXPECT_TRUE(leaves[0]->moving()) << "a 95 degree swing at 60 degrees per second takes over a second";
    // With the earlier half second this makes 2.5 s, against the 1.6 s or so that the full swing
    // takes.
    w.Run(2.0f);
    for (LevelHinge* leaf : leaves) {
        EXPECT_FALSE(leaf->moving());
        // A frame turns the leaf by 2 degrees and 95 is not a multiple of that, so the last step
        // must be cut short to end on 0 rather than pass it.
        EXPECT_FLOAT_EQ(leaf->angle(), 0.0f);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.5f, 1, -3}, {0, 0, 1}, hit, 6));
    EXPECT_NEAR(hit.point.z, -0.05f, 0.02f) << "the shut leaf stops the ray at its face";

    // The open flag must change as soon as the message arrives; no frame runs before the check, so
    // the leaf itself has not swung yet.
    leaves[0]->gameObject().SendMessage("Toggle");
    EXPECT_TRUE(leaves[0]->open);
}

TEST(LevelPiece, TheCharacterWalksUpTheKitRampAndStairsOntoThePlatform) {
    struct Case {
        const char* way;
        glm::vec3 at;  // where the flight stands
        float yaw;
        glm::vec3 start, direction;
    };
    // The platform is 8 x 6 m around the origin; each flight's top edge meets one of its sides.
    for (const Case& c : {Case{"ramp", {0, 0, -7}, 0, {0, 0, -13}, {0, 0, 1}},
                          Case{"stairs", {-6.5f, 0, 0}, 90, {-11, 0, 0}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.way);
        LevelTestWorld w;
        w.Floor();
        ASSERT_NE(w.PlaceTemplate("kit/Platform", {0, 0, 0}), nullptr);
        // The first letter of the case name picks the template: 'r' for the ramp, anything else
        // for the stairs. The stairs are turned by 90 degrees so that they climb towards +X, the
        // way the walker goes.
        ASSERT_NE(w.PlaceTemplate(std::string("kit/") + (c.way[0] == 'r' ? "Ramp" : "Stairs"), c.at, c.yaw),
                  nullptr);
        GameObject& walker = w.world.Create("walker");
        walker.transform().SetPosition(c.start + glm::vec3(0, 1.1f, 0));
        auto& body = walker.AddComponent<CharacterController>();
        w.Run(0.1f);
        // The height is read after the walker has been in the running world, and only the rise
        // from it is compared, so the spawn height does not enter the result.
        const float startY = walker.transform().position().y;
        // 200 moves of 0.06 m make 12 m, which takes the walker from z = -13 to about -1, or from
        // x = -11 to about 1, both well inside the deck. The 0.1 m downward part of each move
        // holds it to the slope and the steps.
        for (int i = 0; i < 200; ++i) body.Move(c.direction * 0.06f + glm::vec3(0, -0.1f, 0));
        const glm::vec3 end = walker.transform().position();
        EXPECT_NEAR(end.y - startY, 3.0f, 0.15f) << "standing on the deck, 3 m up";
        EXPECT_TRUE(body.isGrounded());
        // Half the deck's 8 x 6 m. Together with the height this rules out a walker that stopped
        // on the flight or went over the far edge.
        EXPECT_LT(std::abs(end.x), 4.0f);
        EXPECT_LT(std::abs(end.z), 3.0f);
    }
}
