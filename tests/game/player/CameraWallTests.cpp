// The camera never ends up inside a wall or inside the commando: beside and against walls, for every
// direction of the view, it stays short of the wall, and when it has to come close to the body the
// body hides; zoomed close behind the head, the head that would fill the view hides while the rest of
// the body shows.
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "game/player/AnimStates.h"
#include "game/player/CamReposition.h"
#include "game/player/CameraRig.h"
#include "game/player/HumanoidBody.h"
#include "game/player/InputControl.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace {

glm::vec3 Eye(PlayerWorld& w) { return w.cameraRig->mainCamera()->transform().position(); }

// Metres from `eye` to the nearest point of a part's box (0 inside it).
float DistanceToPart(const platform::GameObject& part, const glm::vec3& eye) {
    const auto* r = part.GetComponent<platform::MeshRenderer>();
    const glm::vec3 half = r->size * 0.5f;
    const platform::Transform& t = part.transform();
    const glm::vec3 local = glm::clamp(t.InverseTransformPoint(eye), -half, half);
    return glm::length(t.TransformPoint(local) - eye);
}

bool Shown(const platform::GameObject* part) {
    return part && part->GetComponent<platform::MeshRenderer>()->enabled();
}

}  // namespace

TEST(CameraWalls, BesideOrAgainstAWallTheCameraIsNeitherInTheWallNorInTheHead) {
    struct Wall {
        const char* name;
        glm::vec3 centre, size;
    };
    // The commando stands at the origin facing +z; its capsule is 0.3 m wide each way.
    const Wall walls[] = {
        {"on the right", {0.65f, 1.5f, 0}, {0.5f, 3, 8}},
        {"on the left", {-0.65f, 1.5f, 0}, {0.5f, 3, 8}},
        {"behind", {0, 1.5f, -0.65f}, {8, 3, 0.5f}},
    };
    const float nearCorner = 0.09f;  // metres from the eye to the near plane's corners, with room
    for (const Wall& wall : walls) {
        for (float yaw = 0; yaw < 360; yaw += 30) {
            for (float pitch : {0.0f, 25.0f}) {
                SCOPED_TRACE(testing::Message() << wall.name << " yaw " << yaw << " pitch " << pitch);
                PlayerWorld w;
                w.Box(wall.centre, wall.size);
                w.cameraRig->SetLook(yaw, pitch);
                w.Seconds(2);
                const glm::vec3 eye = Eye(w);
                EXPECT_TRUE(platform::Physics::OverlapSphere(eye, nearCorner, platform::kDefaultQueryLayers,
                                                             platform::QueryTriggers::Ignore, w.player)
                                .empty())
                    << "the camera is in the wall at " << eye.x << "," << eye.y << "," << eye.z;
                auto* body = w.player->GetComponent<HumanoidBody>();
                ASSERT_NE(body, nullptr);
                const platform::GameObject* head = body->Part(platform::HumanBone::Head);
                ASSERT_NE(head, nullptr);
                const float toHead = DistanceToPart(*head, eye);
                if (toHead < 0.5f) {
                    EXPECT_FALSE(Shown(head)) << "the camera is " << toHead << " m from a head still drawn";
                }
            }
        }
    }
}

TEST(CameraWalls, AWallBesideTheOffsetStopsTheCameraAlongItsWholeLength) {
    // The offset reaches 0.5 m sideways and 2.6 m back: a wall that only the last part of that line
    // crosses still holds the camera in front of it.
    PlayerWorld w;
    w.Box(glm::vec3(0, 1.5f, -2.75f), glm::vec3(8, 3, 0.3f));  // its face 2.6 m behind the pivot
    w.Seconds(2);
    const glm::vec3 eye = Eye(w);
    EXPECT_GT(eye.z, -2.6f + 0.09f) << "in front of the wall's face by the probe and the margin";
    EXPECT_TRUE(platform::Physics::OverlapSphere(eye, 0.09f, platform::kDefaultQueryLayers,
                                                 platform::QueryTriggers::Ignore, w.player)
                    .empty());
}

TEST(CameraWalls, ZoomedCloseBehindTheHeadTheHeadHidesAndTheBodyStays) {
    PlayerWorld w;
    w.Seconds(1);
    auto* body = w.player->GetComponent<HumanoidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(Shown(body->Part(platform::HumanBone::Head)));
    // The held weapon's own zoom view keeps its distance: the head is part of the picture.
    w.input->Zoom();
    w.Seconds(2);
    ASSERT_TRUE(w.states->Zooming);
    EXPECT_TRUE(Shown(body->Part(platform::HumanBone::Head))) << "zoomed at the weapon's distance";
    w.input->Zoom();
    w.Seconds(1);
    // A zoom view close behind the head (under a metre) would look through it.
    w.reposition->zoomPostion = glm::vec3(0.45f, 0.05f, -0.9f);
    w.input->Zoom();
    w.Seconds(2);
    ASSERT_TRUE(w.states->Zooming);
    EXPECT_FALSE(Shown(body->Part(platform::HumanBone::Head)));
    EXPECT_FALSE(Shown(body->Part(platform::HumanBone::Neck)));
    EXPECT_TRUE(Shown(body->Part(platform::HumanBone::Chest)));
    EXPECT_TRUE(Shown(body->Part(platform::HumanBone::RightHand)));
    w.input->Zoom();
    w.Seconds(1);
    EXPECT_TRUE(Shown(body->Part(platform::HumanBone::Head))) << "back at the hip, the head shows again";
}
