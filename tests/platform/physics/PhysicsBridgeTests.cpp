// The scene-object bridge: collider components following transforms, trigger and collision
// callbacks on every component of both objects, bodies writing back their pose, the query facade
// returning objects, and the character controller component.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/JsonFields.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {
namespace {

// Runs small scenes through World::Frame and checks what physics does to scene objects and what it
// reports to them. Scene holds the world, its physics system and one shared log. Recorder
// components added by Listen write callbacks into that log, and Scene::Frame clears it, runs one
// frame and returns a copy. Comparing the copy with an expected Log checks which callbacks came,
// how often and in what order. Transform and layer changes to plain colliders are made between
// frames and checked after the next one.
constexpr float kStep = 0.02f;

// Writes "enter:other", "stay:other", "exit:other", "hit:other" as callbacks arrive.
struct Recorder : Component {
    // Not owned: Listen points it at the Scene's log, so the Scene has to stay in place while its
    // recorders are in use. While it is null, callbacks are not recorded.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Note(const char* what, const Component& other) {
        // The name is that of the other object, and the tag tells which recorder wrote the line. A
        // recorder tagged "v1." that meets the crate writes "v1.enter:crate".
        if (log) log->push_back(tag + what + other.gameObject().name);
    }
    void OnTriggerEnter(Collider& other) override { Note("enter:", other); }
    void OnTriggerStay(Collider& other) override { Note("stay:", other); }
    void OnTriggerExit(Collider& other) override { Note("exit:", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("hit:", *c.collider);
        // Kept as a copy so a test can look at the contacts and velocities after the frame is
        // over.
        lastCollision = c;
    }
    Collision lastCollision;
};

struct Scene {
    World world;
    std::vector<std::string> log;
    Scene() { PhysicsSystem::AddTo(world); }
    GameObject& Make(const std::string& name, glm::vec3 at, Transform* parent = nullptr) {
        GameObject& g = world.Create(name, parent);
        g.transform().SetPosition(at);
        return g;
    }
    Recorder& Listen(GameObject& g, std::string tag = "") {
        auto& r = g.AddComponent<Recorder>();
        r.log = &log;
        r.tag = std::move(tag);
        return r;
    }
    std::vector<std::string> Frame() {
        // Clearing first means the result holds this frame's callbacks alone. A test that wants a
        // longer history has to gather the results itself.
        log.clear();
        world.Frame(kStep);
        return log;
    }
};

using Log = std::vector<std::string>;

TEST(Physics_Bridge, TriggerCallbacksReachEveryComponentOfBothObjects) {
    Scene s;
    GameObject& volume = s.Make("volume", {0, 0, 0});
    volume.AddComponent<BoxCollider>().SetTrigger(true);
    // The volume reaches from -1 to 1 on each axis, so a crate centred at x 0.5 is inside it and
    // one at x 5 is well outside.
    volume.GetComponent<BoxCollider>()->SetSize({2, 2, 2});
    s.Listen(volume, "v1.");
    s.Listen(volume, "v2.");
    GameObject& crate = s.Make("crate", {5, 0, 0});
    crate.AddComponent<SphereCollider>();
    s.Listen(crate, "c.");
    EXPECT_EQ(s.Frame(), Log{});
    crate.transform().SetPosition({0.5f, 0, 0});  // a static collider moved by its transform
    // The order is part of the check: the volume's two recorders in the order they were added,
    // then the crate's. The frame of entry brings no stay; that starts with the next frame.
    EXPECT_EQ(s.Frame(), (Log{"v1.enter:crate", "v2.enter:crate", "c.enter:volume"}));
    EXPECT_EQ(s.Frame(), (Log{"v1.stay:crate", "v2.stay:crate", "c.stay:volume"}));
    crate.transform().SetPosition({5, 0, 0});
    EXPECT_EQ(s.Frame(), (Log{"v1.exit:crate", "v2.exit:crate", "c.exit:volume"}));
    EXPECT_EQ(s.Frame(), Log{});
}

// Going inactive, being disabled and being destroyed must each end the overlap silently. Two
// frames are checked, so an exit that came one frame late would fail as well, and so would a
// leftover stay.
TEST(Physics_Bridge, DeactivatingOrDestroyingInsideSendsNoExit) {
    enum class How { Deactivate, DisableCollider, Destroy };
    for (How how : {How::Deactivate, How::DisableCollider, How::Destroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        Scene s;
        GameObject& volume = s.Make("volume", {0, 0, 0});
        volume.AddComponent<BoxCollider>().SetTrigger(true);
        s.Listen(volume);
        GameObject& bomb = s.Make("bomb", {0, 0, 0});
        auto& sphere = bomb.AddComponent<SphereCollider>();
        sphere.SetRadius(0.2f);
        ASSERT_EQ(s.Frame(), Log{"enter:bomb"});
        switch (how) {
            case How::Deactivate:
                bomb.SetActive(false);
                break;
            case How::DisableCollider:
                sphere.SetEnabled(false);
                break;
            case How::Destroy:
                s.world.Destroy(bomb);
                break;
        }
        EXPECT_EQ(s.Frame(), Log{});
        EXPECT_EQ(s.Frame(), Log{});
        // After a destroy, `bomb` and `sphere` refer to objects that are gone, so the part that
        // switches them back on must not run.
        if (how == How::Destroy) continue;
        if (how == How::Deactivate)
            bomb.SetActive(true);
        else
            sphere.SetEnabled(true);
        // A new enter, and not a stay, shows that the old overlap was forgotten while the object
        // was off.
        EXPECT_EQ(s.Frame(), Log{"enter:bomb"});
    }
}

TEST(Physics_Bridge, ObjectCreatedInsideATriggerEntersOnTheNextStep) {
    Scene s;
    GameObject& volume = s.Make("volume", {0, 0, 0});
    volume.AddComponent<BoxCollider>().SetTrigger(true);
    s.Listen(volume);
    // Runs a frame with the volume alone, so the pickup appears inside a trigger that is already
    // in the simulation.
    s.Frame();
    GameObject& pickup = s.Make("pickup", {0.2f, 0, 0});
    pickup.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
    EXPECT_EQ(s.Frame(), Log{"enter:pickup"});
}

TEST(Physics_Bridge, DynamicBodiesFallWriteTheirPoseBackAndReportTheLanding) {
    Scene s;
    GameObject& ground = s.Make("ground", {0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    s.Listen(ground, "g.");
    GameObject& barrel = s.Make("barrel", {0, 3, 0});
    barrel.AddComponent<Rigidbody>().SetMass(10);
    barrel.AddComponent<BoxCollider>();
    Recorder& r = s.Listen(barrel, "b.");
    Log all;
    // Two seconds of frames cover the fall of 2.5 m, which takes about 0.7 s, and the rest after
    // it. The exact log below then also shows that lying on the ground sends no further hits.
    for (int i = 0; i < 100; ++i)
        for (const std::string& line : s.Frame()) all.push_back(line);
    EXPECT_EQ(all, (Log{"g.hit:barrel", "b.hit:ground"}));
    // The ground's top is at y 0 and the box is 1 high, so its centre comes to rest at 0.5.
    EXPECT_NEAR(barrel.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(r.lastCollision.gameObject(), &ground);
    EXPECT_NEAR(r.lastCollision.contacts.at(0).normal.y, 1, 1e-3f);  // from the ground to the barrel
    EXPECT_LT(r.lastCollision.relativeVelocity.y, -5.0f);            // the barrel was falling at ~7 m/s
    EXPECT_EQ(r.lastCollision.rigidbody, nullptr);                   // the ground has no body
}

TEST(Physics_Bridge, RigidbodyForcesMoveTheObjectAndTransformMovesTeleport) {
    Scene s;
    GameObject& crate = s.Make("crate", {0, 0, 0});
    crate.AddComponent<BoxCollider>();  // the collider first, the body second: both orders work
    Rigidbody& rb = crate.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    ASSERT_EQ(rb.carrier(), crate.GetComponent<BoxCollider>());
    rb.AddForce({0, 0, 500}, ForceMode::Force);  // the weapon's push, one step
    s.Frame();
    // Force times step over mass, 500 * 0.02 = 10 divided by the mass. Reading the mass from the
    // body keeps the test free of the default value.
    const float dv = 500 * kStep / rb.mass();
    EXPECT_NEAR(rb.velocity().z, dv, 1e-4f);
    s.Frame();
    // Unchanged after a second frame: the force acted for one step only, and no drag slowed the
    // crate.
    EXPECT_NEAR(rb.velocity().z, dv, 1e-4f);
    // Two full moves of dv * kStep, because a step updates the velocity before the position and so
    // the first frame already moves at dv.
    EXPECT_NEAR(crate.transform().position().z, 2 * dv * kStep, 1e-4f);
    rb.SetUseGravity(true);  // switching gravity keeps the body's motion
    s.Frame();
    EXPECT_NEAR(rb.velocity().z, dv, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-4f);
    rb.SetUseGravity(false);
    // Sets the velocity anew to drop the downward speed gained in the gravity frame, so the
    // teleport below is checked with motion along z alone.
    rb.SetVelocity({0, 0, dv});
    crate.transform().SetPosition({10, 0, 0});
    s.Frame();
    EXPECT_NEAR(crate.transform().position().x, 10, 1e-5f);
    EXPECT_NEAR(crate.transform().position().z, dv * kStep, 1e-4f);  // kept its velocity
    rb.SetKinematic(true);
    // The body is kinematic by now, so the move is carried out by the next frame and not by a
    // force.
    rb.MovePosition({10, 2, 0});
    s.Frame();
    EXPECT_NEAR(crate.transform().position().y, 2, 1e-5f);
}

TEST(Physics_Bridge, QueriesReturnObjectsFilterByLayerAndSkipTheCaster) {
    Scene s;
    GameObject& player = s.Make("player", {0, 0, 0});
    player.layer = 8;
    player.AddComponent<CapsuleCollider>();
    GameObject& hitBox = s.Make("hitbox", {0, 0, 0.6f}, &player.transform());
    hitBox.layer = 12;
    hitBox.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    GameObject& enemy = s.Make("enemy", {0, 0, 6});
    enemy.layer = 9;
    enemy.AddComponent<BoxCollider>();
    GameObject& wall = s.Make("wall", {0, 0, 10});
    wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    s.Frame();

    RaycastHit hit;
    // Along the ray lie the player's capsule around z 0, its hit box from 0.35 to 0.85, the enemy
    // around 6 and the wall's face at 9.5. Each cast below removes something from that row and
    // expects the next object.
    ASSERT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), &player);
    ASSERT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit, Physics::kInfinity, kDefaultQueryLayers,
                                 QueryTriggers::Ignore, &player));
    EXPECT_EQ(hit.gameObject(), &enemy);  // the player's capsule and its hit box are skipped
    // The mask has each bit set except the enemy's layer 9, so the ray goes on to the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit, Physics::kInfinity, ~(1u << 9),
                                 QueryTriggers::Ignore, &player));
    EXPECT_EQ(hit.gameObject(), &wall);
    EXPECT_EQ(Physics::NameToLayer("Enemy"), 9);
    EXPECT_EQ(Physics::GetMask({"Enemy", "HitBox"}), (1u << 9) | (1u << 12));

    std::vector<GameObject*> order;
    for (const RaycastHit& h : Physics::RaycastAll({0, 0, -3}, {0, 0, 1})) order.push_back(h.gameObject());
    // Hits come back nearest first. No object is ignored here, so the player and its hit box are
    // both listed.
    EXPECT_EQ(order, (std::vector<GameObject*>{&player, &hitBox, &enemy, &wall}));

    // A layer change at run time is seen at the next step.
    enemy.layer = kIgnoreRaycastLayer;
    s.Frame();
    ASSERT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit, Physics::kInfinity, kDefaultQueryLayers,
                                 QueryTriggers::Ignore, &player));
    EXPECT_EQ(hit.gameObject(), &wall);

    // The sphere covers z 3 to 9. The enemy at 6 is now on a layer the default mask leaves out and
    // the wall starts at 9.5, so nothing is found.
    auto found = Physics::OverlapSphere({0, 0, 6}, 3);
    ASSERT_EQ(found.size(), 0u);
    // With all layers allowed, radius 1.5 reaches the player and its hit box, while the enemy's
    // near face is at 5.5.
    found = Physics::OverlapSphere({0, 0, 0}, 1.5f, kAllLayers);
    ASSERT_EQ(found.size(), 2u);
    s.world.Destroy(player);
    EXPECT_EQ(found[0]->gameObject().name, "player");  // a snapshot, valid until the frame ends
}

TEST(Physics_Bridge, SphereCastAgainstAWallBehindTheCamera) {
    Scene s;
    GameObject& wall = s.Make("wall", {0, 1.5f, -1.5f});
    wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});  // face 1 m behind the pivot
    s.Frame();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1.5f, 0}, 0.1f, {0, 0, -1}, hit, 2));
    // The distance is how far the sphere's centre travels: 1 m to the wall's face less the radius
    // of 0.1.
    EXPECT_NEAR(hit.distance, 0.9f, 2e-3f);
    EXPECT_EQ(hit.gameObject(), &wall);
}

TEST(Physics_Bridge, CharacterControllerMovesItsObjectAndReshapes) {
    Scene s;
    GameObject& ground = s.Make("ground", {0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    GameObject& player = s.Make("player", {0, 0.05f, 0});
    player.layer = 8;
    // Its own part, made before the controller: it must never be in the way.
    GameObject& hitBox = s.Make("hitbox", {0, 1, 0.2f}, &player.transform());
    hitBox.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
    auto& cc = player.AddComponent<CharacterController>();
    // A centre at half the height puts the capsule's bottom at the object's own position, so the
    // object's y can be read as the height of its feet.
    cc.SetCenter({0, 0.9f, 0});
    cc.SetHeight(1.8f);
    cc.SetRadius(0.3f);
    cc.SetSkinWidth(0.02f);
    cc.Move({0, -0.1f, 0});
    EXPECT_TRUE(cc.isGrounded());
    // The move asks for 0.1 down from 0.05 but stops at 0.02, one skin width above the ground's
    // top at y 0.
    EXPECT_NEAR(player.transform().position().y, 0.02f, 2e-3f);
    for (int i = 0; i < 50; ++i) {
        s.world.Frame(kStep);
        // Each move goes 0.04 forwards, so 50 moves give 2 m, and 0.04 / 0.02 s is the speed of 2
        // checked below. The small downward part keeps the controller pressed to the ground, so it
        // still reports being grounded.
        cc.Move(glm::vec3(0, -0.02f, 2 * kStep));
    }
    EXPECT_NEAR(player.transform().position().z, 2, 0.02f);
    EXPECT_NEAR(hitBox.transform().position().z, 2.2f, 0.02f);
    EXPECT_NEAR(cc.velocity().z, 2, 0.05f);
    EXPECT_TRUE(cc.isGrounded());
    // Parkour's reshaping: the capsule and its bounds follow centre and height.
    cc.SetCenter({0, 0.5f, 0.06f});
    cc.SetHeight(1.0f);
    // Read straight after the setters with no frame or move in between, so the bounds must follow
    // at once. Centre 0.5 and height 1 keep the bottom at the feet and lower the top.
    const ColliderBounds b = cc.bounds();
    EXPECT_NEAR(b.size().y, 1.0f, 1e-3f);
    EXPECT_NEAR(b.center.y, player.transform().position().y + 0.5f, 1e-3f);
    // A teleport of the transform is picked up by the next move.
    player.transform().SetPosition({5, 0.02f, 5});
    cc.Move({0, -0.01f, 0});
    // A controller that relied on its own remembered position would return to x 0 here.
    EXPECT_NEAR(player.transform().position().x, 5, 1e-4f);
    player.SetActive(false);
    // The ray runs from z 3 to 7 through the player's place at z 5, so a capsule left behind by
    // the inactive object would be hit.
    EXPECT_FALSE(Physics::Raycast({5, 0.5f, 3}, {0, 0, 1}, 4));
}

TEST(Physics_Bridge, CharacterTriggersTheVolumesItWalksInto) {
    Scene s;
    GameObject& gate = s.Make("gate", {0, 1, 3});
    gate.AddComponent<BoxCollider>().SetTrigger(true);
    s.Listen(gate);
    GameObject& player = s.Make("player", {0, 0, 0});
    auto& cc = player.AddComponent<CharacterController>();
    cc.SetCenter({0, 1, 0});
    Log all;
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 0.12 make 6 m, which carries the player right through the gate at z 3 and
        // out on the far side.
        cc.Move({0, 0, 0.12f});
        for (const std::string& line : s.Frame())
            if (line.rfind("stay", 0) != 0) all.push_back(line);
    }
    // Stay lines were left out because their number depends on the walking speed. What remains
    // must be one enter and one exit, so a flicker at the gate's edge would fail.
    EXPECT_EQ(all, (Log{"enter:player", "exit:player"}));
}

TEST(Physics_Bridge, ComponentsDescribeTheirFieldsForTheLoader) {
    struct Case {
        const char* type;
        const char* json;
        bool ok;
    };
    // The first entry is read again at the end of the test as a BoxCollider, so it has to stay
    // first. The refused ones cover a value out of range, a wrong type and a misspelt field name,
    // which must be reported and not silently dropped.
    const Case cases[] = {
        {"BoxCollider", R"({"size": [2, 3, 4], "isTrigger": true, "center": [0, 1, 0]})", true},
        {"SphereCollider", R"({"radius": 1.5})", true},
        {"SphereCollider", R"({"radius": -1})", false},
        {"CapsuleCollider", R"({"radius": 0.3, "height": 1.8})", true},
        {"MeshCollider",
         R"({"convex": true, "vertices": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "triangles": []})", true},
        {"Rigidbody", R"({"mass": 4, "isKinematic": true, "freezeRotationY": true})", true},
        {"Rigidbody", R"({"mass": "heavy"})", false},
        {"CharacterController", R"({"height": 1.76, "slopeLimit": 120})", false},
        {"BoxCollider", R"({"sise": [1, 1, 1]})", false},
        {"HingeJoint", R"({"anchor": [-0.5, 0, 0], "axis": [0, 1, 0], "minAngle": -90, "maxAngle": 0})",
         true},
        {"HingeJoint", R"({"maxAngle": 270})", false},
        {"CharacterJoint", R"({"swingLimit": 60, "twistLimit": 20, "enableCollision": true})", true},
        {"CharacterJoint", R"({"swingLimit": -5})", false},
    };
    TypeRegistry registry;
    RegisterPhysicsTypes(registry);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.json);
        auto component = registry.Make(c.type);
        ASSERT_NE(component, nullptr);
        // A new error list for each case, so one case's errors cannot make the next one look
        // refused.
        DataErrors errors;
        const nlohmann::json doc = nlohmann::json::parse(c.json);
        JsonReader reader(doc, "test.json", "", errors, nullptr);
        component->Describe(reader);
        reader.Finish();
        EXPECT_EQ(errors.empty(), c.ok);
    }
    // The loop looks at errors alone, so this part checks that the values really arrive in the
    // component.
    auto box = registry.Make("BoxCollider");
    DataErrors errors;
    const nlohmann::json doc = nlohmann::json::parse(cases[0].json);
    JsonReader reader(doc, "test.json", "", errors, nullptr);
    box->Describe(reader);
    auto& b = static_cast<BoxCollider&>(*box);
    EXPECT_EQ(b.size(), glm::vec3(2, 3, 4));
    EXPECT_TRUE(b.isTrigger());
    EXPECT_EQ(b.center(), glm::vec3(0, 1, 0));
}

TEST(Physics_Bridge, AWorldSetUpWithoutPhysicsLeavesCollidersBodiesAndJointsIdle) {
    World world;  // no physics system added: nothing makes one behind the set-up's back
    GameObject& ground = world.Create("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    GameObject& crate = world.Create("crate");
    crate.transform().SetPosition({0, 3, 0});
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    auto& hinge = crate.AddComponent<HingeJoint>();
    // With physics running, 0.6 s would drop the crate by about 1.8 m. Its position is compared
    // exactly because nothing should write to it.
    for (int i = 0; i < 30; ++i) world.Frame(0.02f);
    EXPECT_EQ(world.GetSystem<PhysicsSystem>(), nullptr);
    EXPECT_FALSE(hinge.connected());
    EXPECT_EQ(crate.transform().position(), glm::vec3(0, 3, 0)) << "no body falls";
    // The ray points straight down at the crate and the ground, so a miss shows that neither
    // collider was put into a simulation.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace platform
