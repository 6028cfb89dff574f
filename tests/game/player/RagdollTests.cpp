// The commando's ragdoll on the physics joints: on death the parts stay jointed, fold within a
// person's limits and come to rest on the floor; respawning hands them back to the animation.
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/RagdollManager.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/player/PlayerWorld.h"

namespace {

using platform::HumanBone;

// Takes a joint anchor from a part's own axes into the world, by rotation and position only; scale
// is not applied.
glm::vec3 PointOn(const platform::GameObject& o, const glm::vec3& local) {
    return o.transform().position() + o.transform().rotation() * local;
}

// Checks the dead body: joints held, limits kept, at rest on the floor (nothing moves by more than
// a centimetre in another half second).
void ExpectFoldedAndAtRest(PlayerWorld& w, const HumanoidBody& body) {
    // Bones without a part keep a zero entry, which is never read, as the second loop skips them
    // too.
    std::array<glm::vec3, platform::kHumanBoneCount> before{};
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i)
        if (const platform::GameObject* part = body.Part(static_cast<HumanBone>(i)))
            before[i] = part->transform().position();
    // The half second between the two position readings is what the at-rest check measures: under
    // 0.01 m in that time.
    w.Seconds(0.5f);
    const platform::GameObject* head = body.Part(HumanBone::Head);
    const platform::GameObject* chest = body.Part(HumanBone::Chest);
    EXPECT_LT(glm::distance(head->transform().position(), chest->transform().position()), 0.6f)
        << "the head stays on the body";
    int joints = 0;
    for (size_t i = 0; i < platform::kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const platform::GameObject* part = body.Part(bone);
        if (!part || bone == HumanBone::WeaponSocket) continue;
        SCOPED_TRACE(platform::HumanoidRig::Name(bone));
        const auto* rb = part->GetComponent<platform::Rigidbody>();
        // An ASSERT leaves only this helper, so the calling test carries on with its next case.
        ASSERT_NE(rb, nullptr);
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_LT(glm::distance(part->transform().position(), before[i]), 0.01f) << "at rest";
        EXPECT_LT(part->transform().position().y, 0.6f) << "lying down";
        EXPECT_GT(part->transform().position().y, -0.05f) << "on the floor, not through it";
        const auto* joint = part->GetComponent<platform::Joint>();
        if (!joint) continue;
        ++joints;
        EXPECT_TRUE(joint->connected());
        const platform::GameObject& parent = joint->connectedBody->gameObject();
        // Each side stores the anchor in its own space. Brought into the world the two points
        // should meet, and a gap of 5 cm or more means the parts have come away from each other.
        EXPECT_LT(glm::distance(PointOn(*part, joint->anchor), PointOn(parent, joint->connectedAnchor)),
                  0.05f)
            << "the joint holds its two parts together";
        // Only hinges have their angle checked, with a slack of 5 beyond each limit; other joints
        // are held to the anchor check alone.
        if (const auto* hinge = dynamic_cast<const platform::HingeJoint*>(joint)) {
            EXPECT_GE(hinge->angle(), hinge->minAngle - 5);
            EXPECT_LE(hinge->angle(), hinge->maxAngle + 5);
        }
    }
    // The loop passes silently over a part with no joint, so this count is what catches one that
    // has lost its joint.
    EXPECT_EQ(joints, 16) << "every part but the hips hangs on its parent";
}

TEST(Ragdoll, TheDeadCommandoFoldsLikeAPersonAndComesToRest) {
    struct Case {
        const char* name;
        glm::vec3 shove;  // m/s given to the chest as it dies
    };
    // The commando faces +z, so a shove along -z throws him backwards and one along x sideways.
    const Case cases[] = {
        {"dropped where he stands", glm::vec3(0)},
        {"shot from the front", glm::vec3(0, 0.5f, -4)},
        {"thrown sideways", glm::vec3(3, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world, so no body carries over, and no camera rig, which these
        // checks do not use.
        PlayerWorld w(false);
        w.player->GetComponent<RagdollManager>()->Ragdoll = true;
        w.Frames(2);
        auto* body = w.player->GetComponent<HumanoidBody>();
        ASSERT_NE(body, nullptr);
        w.health->Takedamage(500);
        // The parts go over to physics on death. This frame comes first so that the shove acts on
        // free bodies, as a kinematic one does not respond to forces.
        w.Frames(1);
        body->Part(HumanBone::Chest)
            ->GetComponent<platform::Rigidbody>()
            ->AddForce(c.shove, platform::ForceMode::VelocityChange);
        w.Seconds(3);
        ExpectFoldedAndAtRest(w, *body);
    }
}

TEST(Ragdoll, ARespawnedCommandoStandsAndFallsJointedAgain) {
    PlayerWorld w(false);
    w.player->GetComponent<RagdollManager>()->Ragdoll = true;
    w.Frames(2);
    auto* body = w.player->GetComponent<HumanoidBody>();
    w.health->Takedamage(500);
    w.Seconds(3);
    // By now the body has been lying for three seconds, so standing up must undo a settled ragdoll
    // and not one still falling.
    w.health->Respawn();
    w.Frames(2);
    const platform::GameObject* head = body->Part(HumanBone::Head);
    // Well above the 0.6 that a lying part must stay under, so the head can only be this high if
    // he is standing.
    EXPECT_GT(head->transform().position().y, 1.3f);
    // The joint component stays on the part while he lives and is merely disconnected.
    EXPECT_FALSE(head->GetComponent<platform::Joint>()->connected()) << "the animation has the body";
    w.health->Takedamage(500);
    w.Seconds(3);
    // The same checks as for a first death, so all 16 joints must have been connected again.
    ExpectFoldedAndAtRest(w, *body);
}

}  // namespace
