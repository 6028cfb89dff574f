// The camera rig: look by drag and sensitivity, pitch limits and yaw wrap, the wall probe, zoom,
// shoulders, the fly-in, the shot kick, the follow, and the body turning towards the view.
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "game/player/AnimStates.h"
#include "game/player/CamReposition.h"
#include "game/player/CameraRig.h"
#include "game/player/CameraShake.h"
#include "game/player/CoverSystemControl.h"
#include "game/player/Limiter.h"
#include "game/player/UI_Aim.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace {

// The camera's parent carries the offset from the pivot, so the tests for walls, shoulders and
// aiming measure this transform and not the camera's own. The camera must have a parent, since the
// pointer is dereferenced unchecked.
platform::Transform& Holder(PlayerWorld& w) { return *w.cameraRig->mainCamera()->transform().parent(); }

}  // namespace

TEST(CameraRig, DragLooksWithSensitivityClampsPitchAndWrapsYaw) {
    struct Case {
        float dragX, dragY;  // pixels per frame on the look area
        int frames;
        float yaw, pitch;  // expected, degrees
    };
    // A drag turns the view by pixels / 10 × 5 degrees a frame. Eight frames of 100 pixels give
    // 400 degrees, which wraps to 40; -200 pixels ask for a pitch of -100 and are held at -30.
    const Case cases[] = {
        {100, 0, 1, 50, 0},    // 100 / 10 × 5
        {-100, 0, 1, 310, 0},  // wraps below 0
        {100, 0, 8, 40, 0},    // 400 degrees wraps past 360
        {0, -200, 1, 0, -30},  // dragging up looks up (a smaller pitch), stops at -30
        {0, 200, 3, 0, 70},    // and down stops at 70
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dragX << "," << c.dragY << " x" << c.frames);
        PlayerWorld w;
        platform::GameObject& area = w.world.Create("look area");
        auto& aim = area.AddComponent<UI_Aim>();
        w.Frames(1);
        platform::PointerEventData e;
        e.delta = glm::vec2(c.dragX, c.dragY);
        aim.OnBeginDrag(e);
        for (int i = 0; i < c.frames; ++i) {
            // Each pass hands over the same movement again and then runs one frame, so the rig
            // takes in one drag step per frame.
            aim.OnDrag(e);
            w.Frames(1);
        }
        aim.OnEndDrag(e);
        // The flag is static and so shared by every UI_Aim. Ending the drag has to clear it, or
        // the view would go on being steered.
        EXPECT_FALSE(UI_Aim::canMouseLook());
        EXPECT_NEAR(w.cameraRig->yaw(), c.yaw, 1e-3f);
        EXPECT_NEAR(w.cameraRig->pitch(), c.pitch, 1e-3f);
        // yaw() and pitch() reach the asked angles at once, while the pivot's rotation eases after
        // them. The wait gives it time to arrive and also shows that the angles do not drift.
        w.Seconds(2);
        EXPECT_NEAR(w.cameraRig->yaw(), c.yaw, 1e-3f) << "a finger at rest turns nothing";
        EXPECT_TRUE(platform::math::Approximately(w.cameraRig->pivot()->localRotation(),
                                                  platform::math::Euler(c.pitch, c.yaw, 0)))
            << "the pivot has eased onto the look";
    }
}

TEST(CameraRig, MouseAndDragUpTheScreenLookUp) {
    {
        PlayerWorld w;
        auto s = std::make_shared<platform::ScriptedInput>();
        s->Axis(0, "Mouse Y", 1).Axis(3, "Mouse Y", 0);  // the mouse pushed away for three frames
        w.Play(s);
        w.Seconds(2);
        EXPECT_LT(w.cameraRig->pitch(), -5.0f);
        // The camera's real direction is checked as well as the pitch, so a sign turned round
        // twice on the way cannot pass.
        EXPECT_GT(w.cameraRig->mainCamera()->transform().forward().y, 0.1f) << "the camera looks up";
    }
    PlayerWorld w;
    platform::GameObject& area = w.world.Create("look area");
    auto& aim = area.AddComponent<UI_Aim>();
    w.Frames(1);
    platform::PointerEventData e;
    // Screen y grows downwards, so a finger moving up gives a negative delta.
    e.delta = glm::vec2(0, -40);  // a finger moving up the screen
    aim.OnBeginDrag(e);
    aim.OnDrag(e);
    w.Frames(1);
    aim.OnEndDrag(e);
    w.Seconds(2);
    EXPECT_GT(w.cameraRig->mainCamera()->transform().forward().y, 0.1f) << "the camera looks up";
}

TEST(CameraRig, AWallBehindThePivotPullsTheCameraIn) {
    struct Case {
        float wallDistance;  // metres behind the pivot; 0: no wall
        float expected;      // camera holder's distance from the pivot
    };
    // The probe's centre stops 0.1 m (its radius) short of the wall and the camera a margin of 0.05 m
    // before that, so that the near plane stays out of the wall.
    for (const Case& c : {Case{1, 0.85f}, Case{2, 1.85f}, Case{0, 3.0f}}) {
        SCOPED_TRACE(c.wallDistance);
        PlayerWorld w;
        // The same straight-back offset goes into the rig's settings, the normal position and the
        // holder itself, so nothing but the wall can move the camera off 3 m. Without a sideways
        // part, the distance from the pivot can be compared directly with the distance to the
        // wall.
        w.cameraRig->cameraSettings.camPositionOffsetRight = glm::vec3(0, 0, -3);
        w.reposition->noramlPostion = glm::vec3(0, 0, -3);
        Holder(w).SetLocalPosition(glm::vec3(0, 0, -3));
        // The box is 0.5 m thick, so its centre lies 0.25 m beyond the wanted distance: for 1 m it
        // sits at -1.25 and its near face at -1.
        if (c.wallDistance > 0) w.Box(glm::vec3(0, 1.6f, -c.wallDistance - 0.25f), glm::vec3(4, 4, 0.5f));
        w.Seconds(3);
        const glm::vec3 pivot = w.cameraRig->pivot()->position();
        EXPECT_NEAR(glm::length(Holder(w).position() - pivot), c.expected, 0.02f)
            << "holder " << Holder(w).position().x << "," << Holder(w).position().y << ","
            << Holder(w).position().z << " pivot " << pivot.x << "," << pivot.y << "," << pivot.z;
    }
}

TEST(CameraRig, ZoomEasesTheFieldOfViewAndBack) {
    PlayerWorld w;
    platform::Camera* cam = w.cameraRig->mainCamera();
    w.Frames(1);
    EXPECT_NEAR(cam->fieldOfView, 70, 0.01f);
    // Zoom is a toggle: this call zooms in and the second one further down zooms out again.
    w.input->Zoom();
    w.Frames(1);
    EXPECT_LT(cam->fieldOfView, 70);
    EXPECT_GT(cam->fieldOfView, 60) << "eased, not cut";
    w.Seconds(3);
    // The weapon in hand gives the zoomed field of view (it replaced the rig's own 37 when it was drawn).
    EXPECT_NEAR(cam->fieldOfView, w.cameraRig->cameraSettings.zoomFieldOfView, 0.2f);
    // Shows that the weapon's zoom is narrower than the 60 used as the lower bound above;
    // otherwise that bound would not tell easing from a finished zoom.
    EXPECT_LT(w.cameraRig->cameraSettings.zoomFieldOfView, 60);
    w.input->Zoom();
    w.Seconds(3);
    EXPECT_NEAR(cam->fieldOfView, 70, 0.2f);
}

TEST(CameraRig, OutOfCoverTheShoulderIsRightAndInCoverItFollowsTheSideways) {
    PlayerWorld w;
    auto s = std::make_shared<platform::ScriptedInput>();
    s->Tap(0, "ShoulderChange");
    w.Play(s);
    w.Frames(2);
    EXPECT_EQ(w.cameraRig->shoulder, CameraRig::Shoulder::Right) << "the button is overruled out of cover";
    EXPECT_TRUE(w.states->RHS);

    w.CoverWall(0.35f, 1.0f, 12.0f);
    ASSERT_TRUE(w.TakeCover());
    auto left = std::make_shared<platform::ScriptedInput>();
    // Sideways input lasts from frame 0 until frame 20. The first check after 10 frames falls
    // inside it and the second, 30 frames later, falls after it, which separates following the
    // input from keeping the shoulder.
    left->Axis(0, "Horizontal", -0.5f).Axis(20, "Horizontal", 0);
    w.Play(left);
    w.Frames(10);
    EXPECT_EQ(w.cameraRig->shoulder, CameraRig::Shoulder::Left);
    w.Frames(30);
    EXPECT_EQ(w.cameraRig->shoulder, CameraRig::Shoulder::Left) << "no sideways input keeps the shoulder";
    EXPECT_FALSE(w.anim->GetBool("RHS"));
    w.Seconds(2);
    const glm::vec3 local = Holder(w).localPosition();
    EXPECT_LT(local.x, -0.3f) << "the camera sits over the left shoulder";
}

TEST(CameraRig, AimingMovesTheCameraToTheAimOffsetQuickly) {
    PlayerWorld w;
    w.Seconds(1);
    auto s = std::make_shared<platform::ScriptedInput>();
    s->Hold(0, "Fire1", 200);
    w.Play(s);
    w.Seconds(2);
    EXPECT_TRUE(w.states->Aiming);
    // The expected value is read from the component, so the aim offset can be retuned without
    // touching this test. Only the depth is compared.
    EXPECT_NEAR(Holder(w).localPosition().z, w.reposition->aimPostion.z, 0.05f);
}

TEST(CamReposition, AScopedShotKicksThePivotBackAndReturns) {
    for (bool scoped : {true, false}) {
        SCOPED_TRACE(scoped);
        PlayerWorld w;
        w.Frames(1);
        platform::Transform& pivot = *w.cameraRig->pivot();
        const glm::vec3 start = w.reposition->startPos;
        w.reposition->Fire(scoped);
        w.Seconds(0.05f);
        const float moved = glm::length(pivot.localPosition() - start);
        // After 0.05 s the pivot is still on its way out: a scoped shot at 10 m/s has gone 0.5 m,
        // an unscoped one at 0.1 m/s only 0.005 m. The second wait then covers the return.
        if (scoped) {
            EXPECT_NEAR(moved, 0.5f, 0.03f) << "10 m/s for 0.05 s";
        } else {
            EXPECT_NEAR(moved, 0.005f, 0.001f) << "0.1 m/s";
        }
        w.Seconds(scoped ? 0.2f : 0.5f);
        EXPECT_TRUE(platform::math::Approximately(pivot.localPosition(), start));
        EXPECT_FALSE(w.reposition->IsFire);
    }
}

TEST(CamReposition, TheFlyInComesTenMetresInAtTwoMetresASecond) {
    PlayerWorld w;
    std::string title;
    platform::GameObject& listener = w.world.Create("card");
    // The start message is static, so this handler is not tied to the life of the world. It writes
    // to a local variable and must be removed before the test ends.
    CamReposition::StartMessage().Add(&listener, "card", [&](std::string t, std::string) { title = t; });
    // Set before the first frame, because the flight is expected to be under way as soon as that
    // frame has run.
    w.reposition->flyIn = true;
    w.Frames(1);
    ASSERT_TRUE(w.reposition->IsCompleted);
    platform::Transform& pivot = *w.cameraRig->pivot();
    EXPECT_NEAR(glm::length(pivot.localPosition() - w.reposition->endPoint), 10, 0.05f);
    w.Seconds(4.9f);
    // IsCompleted is true while the camera is still flying and turns false on arrival. At 2 m/s,
    // 4.9 s cover 9.8 of the 10 m and leave 0.2 m; the next 0.2 s take it past the end at 5 s.
    EXPECT_TRUE(w.reposition->IsCompleted);
    EXPECT_NEAR(glm::length(pivot.localPosition() - w.reposition->endPoint), 0.2f, 0.05f);
    w.Seconds(0.2f);
    EXPECT_FALSE(w.reposition->IsCompleted);
    EXPECT_EQ(title, "Tutorial") << "no mission handler: the tutorial greeting";
    CamReposition::StartMessage().RemoveAll(&listener);
}

TEST(CameraRig, TheRigFollowsAfterTheBodyMovedWithoutTurning) {
    PlayerWorld w;
    w.Frames(1);
    w.player->transform().SetPosition(glm::vec3(5, 0, 5));
    w.Seconds(3);
    EXPECT_NEAR(glm::length(w.rig->transform().position() - glm::vec3(5, 0, 5)), 0, 0.01f);
    // The rig copies the body's place but not its heading. glm's quaternion constructor takes w
    // first, so this is the identity rotation.
    EXPECT_TRUE(platform::math::Approximately(w.rig->transform().rotation(), glm::quat(1, 0, 0, 0)));
}

TEST(CameraRig, TheBodyHidesWhenTheCameraIsPushedIntoIt) {
    PlayerWorld w;
    // An offset straight down by 0.6 m puts the camera inside the body without needing a wall to
    // push it there.
    w.cameraRig->cameraSettings.camPositionOffsetRight = glm::vec3(0, -0.6f, 0);
    w.reposition->noramlPostion = glm::vec3(0, -0.6f, 0);
    w.Seconds(3);
    auto renderers = w.player->GetComponentsInChildren<platform::MeshRenderer>(true);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(renderers.empty());
    for (auto* r : renderers) EXPECT_FALSE(r->enabled());
}

TEST(Limiter, InCoverFiringIsLimitedToAnArcOfTheView) {
    struct Case {
        float bodyYaw;  // degrees, camera looking along +Z
        bool allowed;
    };
    // The measured direction is 45° right of the view; Turn is its signed angle from the body.
    for (const Case& c : {Case{45, true}, Case{0, true}, Case{-60, true}, Case{60, true}, Case{90, false},
                          Case{-100, false}}) {
        SCOPED_TRACE(c.bodyYaw);
        PlayerWorld w;
        auto* limiter = w.player->GetComponent<Limiter>();
        w.CoverWall(3.0f, 1.0f, 6.0f);
        w.cover->Cover = true;  // as a tutorial puts the commando in cover
        w.Frames(1);
        ASSERT_TRUE(w.states->InCover);
        w.player->transform().SetRotation(platform::math::Euler(0, c.bodyYaw, 0));
        // Update is called directly instead of running a frame, so no other component can turn the
        // body back before allowFire is read.
        limiter->Update();
        limiter->Update();
        EXPECT_EQ(w.states->allowFire, c.allowed) << "turn " << limiter->Turn;
    }
}

TEST(CameraShake, WobblesAroundItsStartWithinItsRadii) {
    PlayerWorld w(false);
    platform::GameObject& o = w.world.Create("shaky");
    o.transform().SetPosition(glm::vec3(1, 2, 3));
    o.AddComponent<CameraShake>();
    float maxOff = 0;
    bool moved = false;
    for (int i = 0; i < 300; ++i) {
        w.Frames(1);
        const glm::vec3 d = o.transform().position() - glm::vec3(1, 2, 3);
        // Exactly zero, since the shake moves the object sideways and up and down but never in
        // depth.
        EXPECT_EQ(d.z, 0.0f);
        // The largest offset is taken per axis, so the limit of 3.5 applies to x and y separately
        // and not to their combined length.
        maxOff = std::max({maxOff, std::abs(d.x), std::abs(d.y)});
        moved = moved || glm::length(d) > 0.05f;
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(maxOff, 3.5f);
}
