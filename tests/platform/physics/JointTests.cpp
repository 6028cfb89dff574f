// Joints of the low-level world: hinges and ball joints between bodies or to the world, their limits,
// and their life tied to the bodies they hold.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// Checks joints at two levels: through PhysicsWorld handles, and through joint components on scene
// objects. The motion tests build bodies with JointWorld or JointScene, join them, run fixed steps
// of 0.02 s (50 a second) and check where the jointed points end up. At the low level the bodies
// must exist before the joint, since a JointDef names them by ColliderId. In a scene the joint
// components connect while frames run, so a few frames pass before connected() is first checked.
constexpr float kDt = 0.02f;

struct JointWorld {
    PhysicsWorld world;

    // `pos` is the box's centre, so a box of height 2 at y 1 spans y 0 to 2. Angular drag is zero
    // so that nothing but the joint and the applied forces slows a swing, and gravity is chosen
    // per body so a test can leave it out.
    ColliderId Box(glm::vec3 pos, glm::vec3 size, BodyType type, bool gravity) {
        ColliderDef d;
        d.shape.type = ShapeType::Box;
        d.shape.size = size;
        d.body.type = type;
        d.body.mass = 5;
        d.body.angularDrag = 0;
        d.body.useGravity = gravity;
        d.position = pos;
        return world.CreateCollider(d);
    }
    // World position of a point given in the body's own frame.
    glm::vec3 Point(ColliderId id, glm::vec3 local) const {
        return world.Position(id) + world.Rotation(id) * local;
    }
};

// Signed turn of a body about `axis` from its start, degrees (the body only turns about that axis).
float TurnAbout(const glm::quat& q, const glm::vec3& axis) {
    // For a turn t about a unit axis, a quaternion holds axis * sin(t/2) and cos(t/2). The dot
    // product picks out the signed sine and atan2 gives half the angle, so `axis` must have length
    // 1.
    const float s = glm::dot(glm::vec3(q.x, q.y, q.z), axis);
    float a = 2.0f * std::atan2(s, q.w) * 180.0f / 3.14159265f;
    // q and -q are the same rotation but come out 360 degrees apart. A 30 degree turn stored as -q
    // has s = -0.259 and w = -0.966, which gives -330, and the fold brings it back to 30.
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

TEST(PhysicsJoint, AHingedDoorSwingsButStaysOnItsHinge) {
    JointWorld w;
    // A 1 m wide door hung on a post by its left edge, on a vertical hinge.
    const ColliderId post = w.Box({-0.55f, 1, 0}, {0.1f, 2, 0.1f}, BodyType::Static, false);
    const ColliderId door = w.Box({0, 1, 0}, {1, 2, 0.05f}, BodyType::Dynamic, true);
    JointDef j;
    j.type = JointType::Hinge;
    j.a = door;
    j.b = post;
    // The anchor is in the door's own frame. The unturned door puts it at world (-0.5, 1, 0), on
    // the post's right face (-0.55 + 0.05), and that is the point the loop expects the edge to
    // keep.
    j.anchor = {-0.5f, 0, 0};
    j.axis = {0, 1, 0};
    const JointId hinge = w.world.CreateJoint(j);
    ASSERT_TRUE(w.world.IsAlive(hinge));

    w.world.AddForce(door, {0, 0, 4}, ForceMode::VelocityChange);
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        w.world.Step(kDt);
        const glm::vec3 edge = w.Point(door, {-0.5f, 0, 0});
        ASSERT_LT(glm::length(edge - glm::vec3(-0.5f, 1, 0)), 0.02f) << "step " << i;
        // An up vector with y above 0.999 leans less than about 2.6 degrees. Gravity pulls on the
        // door's free side, so a hinge that let it sag would fail here.
        const glm::vec3 up = w.world.Rotation(door) * glm::vec3(0, 1, 0);
        ASSERT_GT(up.y, 0.999f) << "the door turns only about its hinge";
        widest = std::max(widest, std::abs(TurnAbout(w.world.Rotation(door), {0, 1, 0})));
    }
    EXPECT_GT(widest, 60.0f) << "the push swings the door open";
    // Magnitudes are compared, so the test does not fix which direction HingeAngle counts as
    // positive.
    EXPECT_NEAR(std::abs(w.world.HingeAngle(hinge)), std::abs(TurnAbout(w.world.Rotation(door), {0, 1, 0})),
                1.0f);
}

TEST(PhysicsJoint, APendulumOnABallJointKeepsItsLength) {
    JointWorld w;
    // The bob starts level with the pivot and 1.2 to its side, so gravity alone starts the swing.
    const glm::vec3 pivot{0, 3, 0};
    // A heavy bob: Bullet's solver lets a tiny body on a long arm stretch its joint by a few percent.
    const ColliderId bob = w.Box({1.2f, 3, 0}, glm::vec3(0.5f), BodyType::Dynamic, true);
    JointDef j;
    j.a = bob;
    j.anchor = {-1.2f, 0, 0};  // hung from the world at the pivot
    ASSERT_TRUE(w.world.CreateJoint(j).valid());
    float lowest = 3;
    for (int i = 0; i < 150; ++i) {
        w.world.Step(kDt);
        ASSERT_NEAR(glm::length(w.world.Position(bob) - pivot), 1.2f, 0.02f) << "step " << i;
        lowest = std::min(lowest, w.world.Position(bob).y);
    }
    // The bottom of the arc is at 3 - 1.2 = 1.8, so the bob must come within 0.2 of it during the
    // 3 simulated seconds.
    EXPECT_LT(lowest, 2.0f) << "the bob swings down through the bottom";
}

TEST(PhysicsJoint, LimitsHoldAgainstASteadyPush) {
    struct Case {
        const char* name;
        JointType type;
        float low, high;  // hinge range, or the ball joint's swing as ±high
    };
    const Case cases[] = {
        {"hinge ±30", JointType::Hinge, -30, 30},
        {"hinge -10..45", JointType::Hinge, -10, 45},
        {"ball joint swing 40", JointType::Ball, -40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pushing both ways matters for the uneven range: one run must stop near 45 and the other
        // near -10, which would catch swapped or negated limits. A new world for each direction
        // starts the bar upright again.
        for (float sign : {1.0f, -1.0f}) {
            JointWorld w;
            const ColliderId bar = w.Box({0, 1, 0}, {0.1f, 1, 0.1f}, BodyType::Dynamic, false);
            JointDef j;
            j.type = c.type;
            j.a = bar;
            j.anchor = {0, 0.5f, 0};  // hung by its top end
            if (c.type == JointType::Hinge) {
                j.axis = {0, 0, 1};
                j.minAngle = c.low;
                j.maxAngle = c.high;
            } else {
                // This axis runs along the bar, so turning the bar about z tilts the axis and
                // counts as swing. One number limits both directions, hence -40 and 40 in the
                // case.
                j.axis = {0, 1, 0};
                j.swing = c.high;
            }
            ASSERT_TRUE(w.world.CreateJoint(j).valid());
            float reached = 0;
            for (int i = 0; i < 100; ++i) {
                // A force of this mode acts for one step, so it is applied again before each step
                // to keep the push steady.
                w.world.AddTorque(bar, {0, 0, sign * 20}, ForceMode::Force);
                w.world.Step(kDt);
                const float turn = TurnAbout(w.world.Rotation(bar), {0, 0, 1});
                ASSERT_GE(turn, c.low - 3) << "step " << i;
                ASSERT_LE(turn, c.high + 3) << "step " << i;
                // Keeps the farthest turn in the pushed direction, so a bounce back from the limit
                // does not hide that it was reached. For the ±30 hinge pushed forwards, this must
                // end between 27 and 33.
                reached = sign > 0 ? std::max(reached, turn) : std::min(reached, turn);
                ASSERT_LT(glm::length(w.Point(bar, {0, 0.5f, 0}) - glm::vec3(0, 1.5f, 0)), 0.02f)
                    << "step " << i;
            }
            EXPECT_NEAR(reached, sign > 0 ? c.high : c.low, 3.0f) << "the push reaches the limit";
        }
    }
}

TEST(PhysicsJoint, ANamedRestPoseHoldsLimitsWhateverThePoseAtCreation) {
    JointWorld w;
    // Created turned 50° about z, with a hinge whose rest is upright and range ±10°.
    const glm::quat turned = glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 0, 1));
    ColliderDef d;
    d.shape.size = {0.1f, 1, 0.1f};
    d.body.type = BodyType::Dynamic;
    d.body.useGravity = false;
    // Puts the bar's top end at (0, 1.5, 0) despite the tilt. Turning (0, -0.5, 0) by 50° gives
    // about (0.383, -0.321, 0), so the centre starts near (0.383, 1.179, 0).
    d.position = glm::vec3(0, 1.5f, 0) + turned * glm::vec3(0, -0.5f, 0);
    d.rotation = turned;
    const ColliderId bar = w.world.CreateCollider(d);
    JointDef j;
    j.type = JointType::Hinge;
    j.a = bar;
    j.anchor = {0, 0.5f, 0};
    j.axis = {0, 0, 1};
    j.minAngle = -10;
    j.maxAngle = 10;
    // The limits now count from the upright pose and not from the pose at creation. Counted from
    // creation, ±10° would hold the bar between 40° and 60°, and the check against 13° would fail.
    j.fromCurrentPose = false;
    j.connectedAnchor = {0, 2, 0};  // and the pivot half a metre above where it was made
    ASSERT_TRUE(w.world.CreateJoint(j).valid());
    for (int i = 0; i < 100; ++i) w.world.Step(kDt);
    EXPECT_LE(std::abs(TurnAbout(w.world.Rotation(bar), {0, 0, 1})), 13.0f);
    EXPECT_LT(glm::length(w.Point(bar, {0, 0.5f, 0}) - glm::vec3(0, 2, 0)), 0.02f);
}

TEST(PhysicsJoint, RemovingABodyRemovesItsJoints) {
    JointWorld w;
    const ColliderId top = w.Box({0, 5, 0}, glm::vec3(0.3f), BodyType::Dynamic, false);
    const ColliderId bottom = w.Box({0, 4, 0}, glm::vec3(0.3f), BodyType::Dynamic, true);
    JointDef toWorld;
    toWorld.a = top;
    const JointId hold = w.world.CreateJoint(toWorld);
    JointDef chain;
    // The link sits at (0, 4.5, 0), halfway between the boxes. The upper box is dynamic too, so
    // the lower one's weight passes through it to the joint with the world.
    chain.a = bottom;
    chain.b = top;
    chain.anchor = {0, 0.5f, 0};
    const JointId link = w.world.CreateJoint(chain);
    ASSERT_TRUE(w.world.IsAlive(hold) && w.world.IsAlive(link));
    ASSERT_EQ(w.world.jointCount(), 2u);
    for (int i = 0; i < 25; ++i) w.world.Step(kDt);
    EXPECT_NEAR(w.world.Position(bottom).y, 4.0f, 0.05f) << "the chain holds the lower box up";

    // The destroyed box is `a` in one joint and `b` in the other, so this covers removal from
    // either side.
    w.world.DestroyCollider(top);
    EXPECT_FALSE(w.world.IsAlive(hold));
    EXPECT_FALSE(w.world.IsAlive(link));
    EXPECT_EQ(w.world.jointCount(), 0u);
    const float before = w.world.Position(bottom).y;
    for (int i = 0; i < 25; ++i) w.world.Step(kDt);
    // Half a second of fall is 1.226 m by the formula. Each step adds speed before it moves the
    // body, so 25 steps give 9.81 * 0.02² * 325 = 1.275 m, which the tolerance allows for.
    EXPECT_NEAR(before - w.world.Position(bottom).y, 0.5f * 9.81f * 0.25f, 0.15f) << "the box falls freely";

    // A new joint in the freed slot does not bring the old handles back.
    const ColliderId other = w.Box({3, 4, 0}, glm::vec3(0.3f), BodyType::Dynamic, false);
    JointDef again;
    again.a = other;
    const JointId fresh = w.world.CreateJoint(again);
    EXPECT_TRUE(w.world.IsAlive(fresh));
    EXPECT_FALSE(w.world.IsAlive(hold));
    EXPECT_FALSE(w.world.IsAlive(link));
    w.world.DestroyJoint(fresh);
    EXPECT_FALSE(w.world.IsAlive(fresh));
    EXPECT_EQ(w.world.jointCount(), 0u);
}

// A refused joint gives an invalid id and leaves the count at 0. The crate is a fit first body, so
// the last three cases each have one cause: the same body twice, an id that Box did not return,
// and a NaN anchor. A static body is still accepted as `b`, as the door's post shows.
TEST(PhysicsJoint, OnlyADynamicBodyCanBeJointed) {
    JointWorld w;
    const ColliderId wall = w.Box({0, 0, 0}, glm::vec3(1), BodyType::Static, false);
    const ColliderId crate = w.Box({3, 0, 0}, glm::vec3(1), BodyType::Dynamic, false);
    JointDef fromStatic;
    fromStatic.a = wall;
    EXPECT_FALSE(w.world.CreateJoint(fromStatic).valid());
    JointDef toItself;
    toItself.a = crate;
    toItself.b = crate;
    EXPECT_FALSE(w.world.CreateJoint(toItself).valid());
    JointDef toDead;
    toDead.a = crate;
    toDead.b = ColliderId{99, 1};
    EXPECT_FALSE(w.world.CreateJoint(toDead).valid());
    JointDef bad;
    bad.a = crate;
    bad.anchor.x = std::nanf("");
    EXPECT_FALSE(w.world.CreateJoint(bad).valid());
    EXPECT_EQ(w.world.jointCount(), 0u);
}

TEST(PhysicsJoint, JointedBodiesDoNotPushEachOtherApartUnlessAsked) {
    struct Case {
        const char* name;
        bool collide;
        bool touchedFirst;  // joined after a step in contact
    };
    // The colliding case is the control: it proves that this overlap does push the boxes, so
    // stillness in the other two comes from the joint.
    for (const Case& c : {Case{"not colliding", false, false}, Case{"colliding", true, false},
                          Case{"joined while touching", false, true}}) {
        SCOPED_TRACE(c.name);
        JointWorld w;
        // Two overlapping boxes, as the parts of a body overlap at their joints.
        const ColliderId a = w.Box({0, 0, 0}, glm::vec3(1), BodyType::Dynamic, false);
        const ColliderId b = w.Box({0.8f, 0, 0}, glm::vec3(1), BodyType::Dynamic, false);
        if (c.touchedFirst) {
            // This step creates the contact and may already move the boxes. Putting poses and
            // velocities back leaves the earlier contact as the one difference from the first
            // case.
            w.world.Step(kDt);
            for (const auto& [id, at] : {std::pair{a, glm::vec3(0)}, std::pair{b, glm::vec3(0.8f, 0, 0)}}) {
                w.world.SetPose(id, at, glm::quat(1, 0, 0, 0));
                w.world.SetVelocity(id, glm::vec3(0));
                w.world.SetAngularVelocity(id, glm::vec3(0));
            }
        }
        JointDef j;
        j.a = b;
        j.b = a;
        // The boxes overlap from x 0.3 to 0.5, and this anchor lands in the middle, at 0.8 - 0.4 =
        // 0.4.
        j.anchor = {-0.4f, 0, 0};
        j.collideConnected = c.collide;
        ASSERT_TRUE(w.world.CreateJoint(j).valid());
        for (int i = 0; i < 20; ++i) w.world.Step(kDt);
        // Box `a` started at rest at the origin, so drift, spin and a shift that has already
        // stopped would each show in this sum.
        const float moved = glm::length(w.world.Velocity(a)) + glm::length(w.world.AngularVelocity(a)) +
                            glm::length(w.world.Position(a));
        if (c.collide)
            EXPECT_GT(moved, 0.05f);
        else
            EXPECT_LT(moved, 0.01f);
    }
}

TEST(PhysicsJoint, AJointRestsWhileABodyIsSwitchedOff) {
    JointWorld w;
    const ColliderId bob = w.Box({0, 2, 0}, glm::vec3(0.2f), BodyType::Dynamic, true);
    JointDef j;
    j.a = bob;
    const JointId hold = w.world.CreateJoint(j);
    w.world.SetEnabled(bob, false);
    w.world.Step(kDt);
    w.world.SetEnabled(bob, true);
    EXPECT_TRUE(w.world.IsAlive(hold));
    // Without the joint, one second of gravity would drop the box by about 4.9 m.
    for (int i = 0; i < 50; ++i) w.world.Step(kDt);
    EXPECT_NEAR(w.world.Position(bob).y, 2.0f, 0.05f) << "the joint holds again once it is back";
    // Turned kinematic and back the joint still holds.
    BodyDef body;
    body.type = BodyType::Kinematic;
    w.world.SetBody(bob, body);
    w.world.Step(kDt);
    body.type = BodyType::Dynamic;
    w.world.SetBody(bob, body);
    for (int i = 0; i < 50; ++i) w.world.Step(kDt);
    EXPECT_NEAR(w.world.Position(bob).y, 2.0f, 0.05f);
}

// The components on scene objects.
struct JointScene {
    World world;
    JointScene() { PhysicsSystem::AddTo(world); }
    GameObject& Body(const char* name, glm::vec3 at, glm::vec3 size, bool kinematic = false) {
        GameObject& g = world.Create(name);
        g.transform().SetPosition(at);
        auto& rb = g.AddComponent<Rigidbody>();
        rb.SetKinematic(kinematic);
        g.AddComponent<BoxCollider>().SetSize(size);
        return g;
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame count, so 0.1 s gives 5 frames even if the float
        // division lands just under 5.
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) world.Frame(kDt);
    }
};

TEST(PhysicsJoint, AHingeComponentHoldsADoorToItsFrame) {
    JointScene s;
    GameObject& frame = s.Body("frame", {-0.55f, 1, 0}, {0.1f, 2, 0.1f}, true);
    GameObject& door = s.Body("door", {0, 1, 0}, {1, 2, 0.05f});
    auto& hinge = door.AddComponent<HingeJoint>();
    hinge.connectedBody = frame.GetComponent<Rigidbody>();
    hinge.anchor = {-0.5f, 0, 0};
    hinge.axis = {0, 1, 0};
    hinge.minAngle = -80;
    hinge.maxAngle = 80;
    s.Seconds(0.1f);
    ASSERT_TRUE(hinge.connected());
    door.GetComponent<Rigidbody>()->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    float widest = 0;
    for (int i = 0; i < 50; ++i) {
        s.world.Frame(kDt);
        const glm::vec3 edge =
            door.transform().position() + door.transform().rotation() * glm::vec3(-0.5f, 0, 0);
        ASSERT_LT(glm::length(edge - glm::vec3(-0.5f, 1, 0)), 0.03f) << "frame " << i;
        widest = std::max(widest, std::abs(hinge.angle()));
    }
    EXPECT_GT(widest, 30.0f);
    EXPECT_LT(widest, 83.0f);

    // The frame torn down: the door falls instead of hanging on from the world.
    s.world.Destroy(frame);
    s.Seconds(0.5f);
    EXPECT_FALSE(hinge.connected());
    // Half a second of free fall is over 1.2 m, enough to take the door's centre from y 1 to below
    // 0.
    EXPECT_LT(door.transform().position().y, 0.0f);
}

TEST(PhysicsJoint, AJointLetsGoWhileItsBodyIsKinematicAndTakesTheNewRestPose) {
    JointScene s;
    GameObject& upper = s.Body("upper", {0, 2, 0}, {0.2f, 0.5f, 0.2f}, true);
    GameObject& lower = s.Body("lower", {0, 1.5f, 0}, {0.2f, 0.5f, 0.2f}, true);
    auto& joint = lower.AddComponent<CharacterJoint>();
    joint.connectedBody = upper.GetComponent<Rigidbody>();
    // The lower box's top end, 1.5 + 0.25 = 1.75, meets the upper box's bottom, 2 - 0.25.
    joint.anchor = {0, 0.25f, 0};
    joint.axis = {0, 1, 0};
    s.Seconds(0.1f);
    EXPECT_FALSE(joint.connected()) << "a kinematic body is not held";
    // Moved while kinematic (an animated pose), then let go: the joint holds it where it was put.
    lower.transform().SetPosition({0.3f, 1.6f, 0});
    s.world.Frame(kDt);
    // The joint takes its rest pose from here, with the anchor at (0.3, 1.85, 0). Had it kept the
    // pose it was added in, it would pull the top back to (0, 1.75, 0).
    lower.GetComponent<Rigidbody>()->SetKinematic(false);
    s.Seconds(1.0f);
    EXPECT_TRUE(joint.connected());
    const glm::vec3 top =
        lower.transform().position() + lower.transform().rotation() * glm::vec3(0, 0.25f, 0);
    EXPECT_LT(glm::length(top - glm::vec3(0.3f, 1.85f, 0)), 0.03f);
    // Disabling disconnects at once, without a frame in between. The fall that follows takes the
    // box from about 1.6 to below 0.5.
    joint.SetEnabled(false);
    EXPECT_FALSE(joint.connected());
    s.Seconds(0.5f);
    EXPECT_LT(lower.transform().position().y, 0.5f) << "switched off, the joint holds nothing";
}

}  // namespace
}  // namespace platform
