// Hit boxes on the commando and the range dummy: a shot's ray meets the part it was aimed at and
// that part's multiplier reaches Health; the boxes stay on the animated pose; while the character
// lives no ragdoll collider is on, and once it dies the shots meet the ragdoll instead.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/RagdollManager.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/Hitmark.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/CommandoWorld.h"

namespace {

using platform::HumanBone;
// Seconds divides by this step, so a change here alters how many frames a given time takes.
constexpr float kFrame = 1.0f / 60.0f;

struct Range {
    platform::World world;

    // The floor box is 1 m high and centred at y -0.5, so its top face lies at y 0, the height at
    // which Spawn places a character by default.
    Range() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        platform::GameObject& floor = world.Create("floor");
        floor.layer = platform::Physics::NameToLayer("Ground");
        floor.transform().SetPosition(glm::vec3(0, -0.5f, 0));
        floor.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(100, 1, 100));
    }
    // Errors from the template are reported as non-fatal failures and the result is still
    // returned, so a caller has to assert on null before using it.
    platform::GameObject* Spawn(const char* templateName, glm::vec3 at = glm::vec3(0)) {
        platform::DataErrors errors;
        world.BeginLoadBatch();
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world, templateName, nullptr, errors);
        // The position is set while the load batch is still open, so the character already stands
        // at its place when EndLoadBatch runs.
        if (o) o->transform().SetPosition(at);
        world.EndLoadBatch();
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // The cast truncates, so half a frame is added first: 1.5 s gives about 90 frames, and a
    // quotient a hair under 90 would otherwise lose one.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
};

// The world centre of a bone's box.
glm::vec3 CentreOf(const platform::GameObject& box) {
    // The collider's centre is local to the box object and may differ from its origin, so it is
    // taken through the transform. The object must carry a BoxCollider.
    const auto* c = box.GetComponent<platform::BoxCollider>();
    return box.transform().TransformPoint(c->center());
}

// What a shot from `from` towards `at` meets first.
platform::GameObject* Shoot(glm::vec3 from, glm::vec3 at) {
    // The target point only gives the direction: the ray runs on for up to 100 m. A null result
    // therefore means the whole line is empty, not just the stretch up to the target. The two
    // points must differ, or there is no direction to normalise.
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(from, glm::normalize(at - from), hit, 100, HitBoxes::ShotLayers()))
        return nullptr;
    return hit.gameObject();
}

struct PartCase {
    HumanBone bone;
    glm::vec3 from;  // direction the shot comes from, world (the character faces +z)
    float multiplier;
};

TEST(HitBoxes, AShotMeetsThePartItWasAimedAtAndItsMultiplierReachesHealth) {
    // The arms, the lower leg and the foot are shot from their own side, so that the torso or the
    // other leg is not met first. The left side is -x and the right side +x for a character facing
    // +z.
    const PartCase cases[] = {
        {HumanBone::Head, {0, 0, 1}, 4},
        {HumanBone::Chest, {0, 0, 1}, 1},
        {HumanBone::Spine, {0, 0, -1}, 1},
        {HumanBone::Hips, {0, 0, -1}, 1},
        {HumanBone::RightUpperArm, {1, 0, 0}, 0.6f},
        {HumanBone::LeftUpperArm, {-1, 0, 0}, 0.6f},
        {HumanBone::LeftUpperLeg, {0, 0, 1}, 0.7f},
        {HumanBone::RightLowerLeg, {1, 0, 0}, 0.7f},
        {HumanBone::LeftFoot, {-1, 0, 0}, 0.7f},
    };
    for (const char* who : {"Player", "props/TargetDummy"}) {
        Range r;
        platform::GameObject* body = r.Spawn(who);
        ASSERT_NE(body, nullptr) << who;
        // The boxes take their places from the animated pose, so some frames run before their
        // centres are read.
        r.Frames(3);
        auto* boxes = body->GetComponent<HitBoxes>();
        auto* health = body->GetComponent<Health>();
        ASSERT_TRUE(boxes && health) << who;
        for (const PartCase& c : cases) {
            SCOPED_TRACE(testing::Message() << who << " " << platform::HumanoidRig::Name(c.bone));
            platform::GameObject* box = boxes->Box(c.bone);
            ASSERT_NE(box, nullptr);
            const glm::vec3 centre = CentreOf(*box);
            // The shot starts 3 m out from the box's own centre. Comparing the object met with the
            // box itself makes a neighbouring part that covers it fail the case, even when both
            // have the same multiplier.
            platform::GameObject* hit = Shoot(centre + glm::normalize(c.from) * 3.0f, centre);
            ASSERT_EQ(hit, box) << "met " << (hit ? hit->name : std::string("nothing"));
            auto* mark = hit->GetComponent<Hitmark>();
            ASSERT_NE(mark, nullptr);
            EXPECT_FLOAT_EQ(mark->DamageMultiplier, c.multiplier);
            // The loss is measured as a difference, so it shows what went through the mark to the
            // character: 10 points cost 40 on the head, 10 on the chest, 6 on an upper arm and 7
            // on a leg.
            const float before = health->health;
            mark->ApplyDamage(10);
            EXPECT_FLOAT_EQ(before - health->health, 10 * c.multiplier) << "through the character's Health";
            // Without the refill the nine cases would add up to 103 points on one character, and a
            // death on the way would take the hit boxes off for the remaining cases.
            health->health = health->maxHealth;
        }
    }
}

TEST(HitBoxes, WhileAliveNoRagdollColliderIsOnAndOnceDeadShotsMeetTheRagdoll) {
    Range r;
    platform::GameObject* commando = r.Spawn("Player");
    ASSERT_NE(commando, nullptr);
    r.Frames(3);
    auto* body = commando->GetComponent<HumanoidBody>();
    auto* boxes = commando->GetComponent<HitBoxes>();
    auto* health = commando->GetComponent<Health>();
    // Counts the colliders that are on, over the parts of the drawn body. Bones without a part are
    // skipped, and a part with several colliders adds each of them.
    auto ragdollCollidersOn = [&] {
        int on = 0;
        for (size_t i = 0; i < platform::kHumanBoneCount; ++i)
            if (platform::GameObject* part = body->Part(static_cast<HumanBone>(i)))
                for (platform::Collider* c : part->GetComponents<platform::Collider>())
                    on += c->isActiveAndEnabled() ? 1 : 0;
        return on;
    };
    EXPECT_EQ(ragdollCollidersOn(), 0);
    r.Seconds(1);
    EXPECT_EQ(ragdollCollidersOn(), 0) << "a second later still";
    // Kept from the standing pose, because the same point is shot at again after death to show
    // that the place has been vacated.
    const glm::vec3 chest = body->Part(HumanBone::Chest)->transform().position();
    EXPECT_EQ(Shoot(chest + glm::vec3(0, 0, 3), chest), boxes->Box(HumanBone::Chest));

    // The damage goes straight to Health, so no part's multiplier changes it.
    health->Takedamage(500);
    r.Frames(2);
    // The two checks belong together: the hit boxes go off and the ragdoll's colliders come on, so
    // the dead body is met through one set and not both.
    EXPECT_FALSE(boxes->boxesOn());
    EXPECT_GT(ragdollCollidersOn(), 10);
    r.Seconds(2);  // the body lies down
    // Read anew, since the chest has dropped with the ragdoll and the standing position no longer
    // applies.
    const glm::vec3 lying = body->Part(HumanBone::Chest)->transform().position();
    // The shot comes down from 3 m above at a slight slant, because a lying body is best met from
    // overhead.
    platform::GameObject* hit = Shoot(lying + glm::vec3(0, 3, 0.5f), lying);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetComponent<Hitmark>(), nullptr) << "met " << hit->name;
    // The floor was given no Rigidbody, so a ray that slipped past the body and met the ground
    // would fail here instead of passing as a ragdoll hit.
    const auto* rb = hit->GetComponent<platform::Rigidbody>();
    ASSERT_NE(rb, nullptr) << "a ragdoll part, met " << hit->name;
    EXPECT_FALSE(rb->isKinematic()) << "free to be pushed";
    // Nothing where the standing body was.
    EXPECT_EQ(Shoot(chest + glm::vec3(0, 0, 3), chest), nullptr);

    // Respawning has to undo the whole switch: boxes on, ragdoll colliders off and the body
    // upright. A head centre above 1.4 m over a floor at 0 rules out a body still lying down.
    health->Respawn();
    r.Frames(3);
    EXPECT_TRUE(boxes->boxesOn());
    EXPECT_EQ(ragdollCollidersOn(), 0);
    const glm::vec3 head = CentreOf(*boxes->Box(HumanBone::Head));
    EXPECT_GT(head.y, 1.4f) << "standing again";
    EXPECT_EQ(Shoot(head + glm::vec3(0, 0, 3), head), boxes->Box(HumanBone::Head));
}

// Each box keeps to the part drawn for the same bone.
void ExpectOnTheDrawnBody(const HitBoxes& boxes, const HumanoidBody& body) {
    // Bones without a box are skipped, but a bone that has one must also have a drawn part. The
    // two centres may differ by 5 mm at most.
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const platform::GameObject* box = boxes.Box(bone);
        if (!box) continue;
        SCOPED_TRACE(platform::HumanoidRig::Name(bone));
        EXPECT_LT(glm::distance(CentreOf(*box), body.Part(bone)->transform().position()), 0.005f);
    }
}

TEST(HitBoxes, FollowTheBodyAsItMovesAndCrouches) {
    Range r;
    platform::GameObject* dummy = r.Spawn("props/TargetDummy");
    ASSERT_NE(dummy, nullptr);
    r.Frames(3);
    auto* boxes = dummy->GetComponent<HitBoxes>();
    auto* body = dummy->GetComponent<HumanoidBody>();
    auto* anim = dummy->GetComponent<platform::Animator>();
    ASSERT_TRUE(boxes && body && anim);
    ExpectOnTheDrawnBody(*boxes, *body);
    // Remembered for the check after the move, where a shot at this old place must meet nothing.
    const glm::vec3 standingHead = CentreOf(*boxes->Box(HumanBone::Head));

    // Carried six metres and turned: the boxes go along.
    dummy->transform().SetPositionAndRotation(glm::vec3(6, 0, 2),
                                              glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    r.Frames(2);
    ExpectOnTheDrawnBody(*boxes, *body);
    const glm::vec3 movedHead = CentreOf(*boxes->Box(HumanBone::Head));
    EXPECT_NEAR(movedHead.x, 6, 0.3f);
    // The quarter turn about y takes the facing from +z to +x, so a shot from +x comes at the face
    // again.
    EXPECT_EQ(Shoot(movedHead + glm::vec3(3, 0, 0), movedHead), boxes->Box(HumanBone::Head));
    EXPECT_EQ(Shoot(standingHead + glm::vec3(0, 0, 3), standingHead), nullptr) << "nothing left behind";

    // Crouched: the head comes down and a shot at standing head height passes over.
    anim->SetBool("Crouch", true);
    // About 90 frames, time for the blend into the crouch to settle before the head's height is
    // compared.
    r.Seconds(1.5f);
    ExpectOnTheDrawnBody(*boxes, *body);
    const glm::vec3 crouchedHead = CentreOf(*boxes->Box(HumanBone::Head));
    EXPECT_LT(crouchedHead.y, movedHead.y - 0.3f);
    EXPECT_EQ(Shoot(crouchedHead + glm::vec3(3, 0, 0), crouchedHead), boxes->Box(HumanBone::Head));
    // Only the head is ruled out here. Null would also pass, and so would another part.
    EXPECT_NE(Shoot(movedHead + glm::vec3(3, 0, 0), movedHead), boxes->Box(HumanBone::Head));
}

TEST(HitBoxes, AShotInAFrameWithoutAPhysicsStepMeetsTheBodyWhereItIsDrawn) {
    Range r;
    platform::GameObject* dummy = r.Spawn("props/TargetDummy");
    ASSERT_NE(dummy, nullptr);
    r.Frames(3);
    auto* boxes = dummy->GetComponent<HitBoxes>();
    // Game time frozen: frames run, physics steps do not.
    r.world.time().timeScale = 0;
    const double steps = r.world.time().fixedTime;
    dummy->transform().SetPosition(glm::vec3(-4, 0, 0));
    r.Frames(1);
    // A precondition of the test: had a step run, the hit below would prove nothing. The exact
    // comparison holds because the value is untouched when no step runs.
    ASSERT_EQ(r.world.time().fixedTime, steps);
    const glm::vec3 head = CentreOf(*boxes->Box(HumanBone::Head));
    EXPECT_NEAR(head.x, -4, 0.3f);
    EXPECT_EQ(Shoot(head + glm::vec3(0, 0, 3), head), boxes->Box(HumanBone::Head));
}

TEST(HitBoxes, TheCharacterCapsuleAndTheOtherBoxesStayOutOfEachOthersWay) {
    Range r;
    platform::GameObject* commando = r.Spawn("Player");
    platform::GameObject* dummy = r.Spawn("props/TargetDummy", glm::vec3(0, 0, 3));
    ASSERT_TRUE(commando && dummy);
    r.Frames(3);
    const int hitBox = platform::Physics::NameToLayer("HitBox");
    for (auto* o : {commando, dummy}) {
        auto* boxes = o->GetComponent<HitBoxes>();
        // Box returns null for bones that have no hit box, and those are passed over.
        for (size_t i = 0; i < platform::kHumanBoneCount; ++i)
            if (platform::GameObject* box = boxes->Box(static_cast<HumanBone>(i))) {
                EXPECT_EQ(box->layer, hitBox);
                EXPECT_EQ(box->GetComponent<platform::Rigidbody>(), nullptr)
                    << "no body of its own, or the ragdoll would take it on death";
            }
    }
    // The commando walks into the dummy's boxes as into air: only the dummy's stand stops him.
    const auto& layers = platform::Physics::System()->physics().layers();
    EXPECT_FALSE(layers.Collide(hitBox, platform::Physics::NameToLayer("Player")));
    EXPECT_FALSE(layers.Collide(hitBox, platform::Physics::NameToLayer("Enemy")));
    EXPECT_FALSE(layers.Collide(hitBox, hitBox));
    // Masking and comparing with the same bit proves that shots include the hit box layer whatever
    // else they include. The next check proves that the movement capsules' layers are left out, so
    // a capsule around a body cannot stop a shot.
    EXPECT_EQ(HitBoxes::ShotLayers() & platform::Physics::GetMask({"HitBox"}),
              platform::Physics::GetMask({"HitBox"}));
    EXPECT_EQ(HitBoxes::ShotLayers() & platform::Physics::GetMask({"Player", "Enemy"}), 0u);
}

}  // namespace
