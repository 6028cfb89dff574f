// Cover: taken by stopping in front of a wall, step-in or slide-in, full height, the ways out of it,
// and what the body and the animation do while in it, on the real commando template.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerWorld.h"
#include "game/player/AnimStates.h"
#include "game/player/CameraRig.h"
#include "game/player/CoverSystemControl.h"
#include "game/player/Health.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

using platform::ScriptedInput;

namespace {

std::string BaseState(PlayerWorld& w) { return std::string(w.anim->GetCurrentStateInfo(0).name); }

}  // namespace

TEST(CoverSystem, StandingCloseToAWallAllThreeDetectorsSeeEntersCover) {
    struct Case {
        float distance;  // metres from the commando's centre to the wall
        float width;     // metres; a narrow post is missed by the side detectors
        bool enters;
    };
    for (const Case& c : {Case{0.4f, 3.0f, true}, Case{0.6f, 3.0f, false}, Case{0.4f, 0.2f, false}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " m, " << c.width << " m wide");
        PlayerWorld w;
        w.CoverWall(c.distance, 1.0f, c.width);
        w.Seconds(0.5f);
        EXPECT_EQ(w.cover->Cover, c.enters);
        EXPECT_EQ(w.states->InCover, c.enters);
        EXPECT_EQ(w.anim->GetBool("InCover"), c.enters);
    }
}

TEST(CoverSystem, AWallFarAheadWhenCoverStartsSlidesInAndANearOneStepsIn) {
    // The detectors sit where the scene puts them; here they are moved ahead of the body so the
    // automatic rays see a wall that is still far from the commando's feet.
    struct Case {
        float wall;  // metres ahead of the commando
        bool closeCall;
        const char* state;  // the base layer's state just after cover starts
    };
    for (const Case& c : {Case{3.0f, false, "SlideRHS"}, Case{1.5f, true, "Cover"}}) {
        SCOPED_TRACE(c.wall);
        PlayerWorld w;
        for (platform::Transform* d : {w.cover->CoverDetector.get(), w.cover->CoverDetectorLeft.get(),
                                       w.cover->CoverDetectorRight.get()}) {
            glm::vec3 p = d->localPosition();
            p.z = c.wall - 0.4f;
            d->SetLocalPosition(p);
        }
        w.CoverWall(c.wall);
        ASSERT_TRUE(w.TakeCover());
        EXPECT_EQ(w.cover->CloseCall, c.closeCall);
        w.Frames(2);
        EXPECT_EQ(w.anim->GetBool("CloseCCall"), c.closeCall);
        const platform::AnimStateInfo next = w.anim->GetNextStateInfo(0);
        EXPECT_EQ(next.valid ? std::string(next.name) : BaseState(w), c.state);
    }
}

TEST(CoverSystem, AFullPushLeavesCoverAndAGentleOneDoesNot) {
    struct Case {
        float forward;
        bool stays;
    };
    for (const Case& c : {Case{0.5f, true}, Case{0.9f, true}, Case{1.0f, false}, Case{-1.0f, false}}) {
        SCOPED_TRACE(c.forward);
        PlayerWorld w;
        w.CoverWall(0.35f);
        ASSERT_TRUE(w.TakeCover());
        auto s = std::make_shared<ScriptedInput>();
        s->Axis(0, "Vertical", c.forward);
        w.Play(s);
        w.Frames(3);
        EXPECT_EQ(w.cover->Cover, c.stays);
    }
}

TEST(CoverSystem, LowCoverCrouchesFullHeightCoverStandsAndAimingRisesOverLowCover) {
    struct Case {
        float height;
        bool full;
        const char* state;
    };
    for (const Case& c : {Case{1.0f, false, "Cover"}, Case{2.2f, true, "CoverHigh"}}) {
        SCOPED_TRACE(c.height);
        PlayerWorld w;
        w.CoverWall(0.35f, c.height);
        ASSERT_TRUE(w.TakeCover());
        w.Seconds(1);
        EXPECT_EQ(w.cover->CoverFull, c.full);
        EXPECT_EQ(BaseState(w), c.state);
    }
    PlayerWorld w;
    w.CoverWall(0.35f);
    ASSERT_TRUE(w.TakeCover());
    w.Seconds(1);
    const float crouched = w.anim->BoneWorldPosition(platform::HumanBone::Head).y;
    auto s = std::make_shared<ScriptedInput>();
    s->Hold(0, "Fire1", 90);
    w.Play(s);
    w.Seconds(1);
    EXPECT_TRUE(w.cover->Cover) << "aiming over low cover keeps the cover";
    EXPECT_EQ(BaseState(w), "CoverPeek");
    EXPECT_GT(w.anim->BoneWorldPosition(platform::HumanBone::Head).y, crouched + 0.25f)
        << "the head comes up over the wall";
    w.Seconds(1);
    EXPECT_EQ(BaseState(w), "Cover") << "let go: down again";
}

TEST(CoverSystem, AnExitTheBodyCouldNotTakeDoesNotThrowItOutOfTheNextCover) {
    PlayerWorld w;
    platform::GameObject& first = w.CoverWall(0.35f);
    ASSERT_TRUE(w.TakeCover());
    w.Seconds(0.5f);
    // Cover ends while the body is in a state that has no way out of cover (a fall here; a death
    // or a roll does the same): the exit edge is not taken there.
    w.anim->Play("Fall");
    w.world.Destroy(first);
    w.Frames(2);
    ASSERT_FALSE(w.cover->Cover);
    w.Seconds(1);
    ASSERT_EQ(BaseState(w), "Locomotion");

    w.CoverWall(0.35f);
    ASSERT_TRUE(w.TakeCover());
    w.Seconds(0.5f);
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        ASSERT_TRUE(w.anim->GetCurrentStateInfo(0).IsTag("Cover"))
            << "the old exit threw the commando out of the new cover, frame " << i;
    }
}

TEST(CoverSystem, SidewaysInCoverMovesAlongTheWallAndOffItsEnd) {
    PlayerWorld w;
    w.CoverWall(0.35f, 1.0f, 3.0f);
    ASSERT_TRUE(w.TakeCover());
    w.Seconds(0.5f);
    const glm::vec3 start = w.player->transform().position();
    const glm::quat facing = w.player->transform().rotation();
    auto s = std::make_shared<ScriptedInput>();
    s->Axis(0, "Horizontal", 1);
    w.Play(s);
    w.Seconds(0.8f);
    const glm::vec3 moved = w.player->transform().position() - start;
    EXPECT_TRUE(w.cover->Cover);
    EXPECT_GT(moved.x, 0.3f) << "crouched strafe to the right";
    EXPECT_LT(std::abs(moved.z), 0.1f) << "along the wall, not away from it";
    EXPECT_GT(std::abs(glm::dot(facing, w.player->transform().rotation())), 0.999f)
        << "moving in cover does not turn the body";
    EXPECT_EQ(w.cameraRig->shoulder, CameraRig::Shoulder::Right);
    w.Seconds(2.5f);
    EXPECT_FALSE(w.cover->Cover) << "past the end of a 3 m wall";
}

TEST(CoverSystem, LeavingCoverDuringAVaultSendsNoExit) {
    PlayerWorld w;
    w.CoverWall(0.35f);
    ASSERT_TRUE(w.TakeCover());
    w.Frames(30);
    w.anim->Play("Vault1");
    for (int i = 0; i < 60 && w.anim->GetFloat("ParkourState") <= 0.8f; ++i) w.Frames(1);
    ASSERT_GT(w.anim->GetFloat("ParkourState"), 0.8f) << "the vault clip drives ParkourState";
    w.Frames(1);
    EXPECT_FALSE(w.cover->Cover);
    EXPECT_FALSE(w.anim->GetBool("ExitCover"));
}

TEST(CoverSystem, ADeadCommandoDropsOutOfCover) {
    PlayerWorld w;
    w.CoverWall(0.35f);
    ASSERT_TRUE(w.TakeCover());
    w.health->alive = false;
    w.Frames(1);
    EXPECT_FALSE(w.cover->Cover);
    EXPECT_FALSE(w.states->InCover);
}

TEST(CoverSystem, TheSlideIntoCoverTellsTheCoverCodeWhenItIsDone) {
    struct Listener : platform::Component {
        int done = 0;
        void Awake() override {
            Handles("DonePSlidin",
                    std::function<void(const platform::MessageArg&)>([this](const auto&) { ++done; }));
        }
    };
    for (const char* slide : {"SlideRHS", "SlideLHS"}) {
        SCOPED_TRACE(slide);
        PlayerWorld w;
        auto& listener = w.player->AddComponent<Listener>();
        w.Frames(1);
        w.anim->Play(slide);
        w.Seconds(0.2f);
        EXPECT_EQ(listener.done, 0);
        w.Seconds(1);
        EXPECT_EQ(listener.done, 1);
    }
}

TEST(CoverSystem, CoverSetWithNoWallAheadEndsTheNextFrame) {
    PlayerWorld w;
    w.Frames(1);
    w.cover->Cover = true;  // as a tutorial trigger does
    w.cover->CloseCall = true;
    w.Frames(1);
    EXPECT_FALSE(w.cover->Cover);
    EXPECT_FALSE(w.cover->CloseCall);
    EXPECT_FALSE(w.states->InCover);
}
