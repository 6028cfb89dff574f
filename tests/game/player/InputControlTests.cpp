// The commando's input: the Fire1 hold sequence, zoom, stamina, run mode, roll, taunt, melee, the
// health pack and the look step, driven through scripted input on the real templates.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerWorld.h"
#include "game/common/Enum.h"
#include "game/gameplay/GameController.h"
#include "game/player/AnimStates.h"
#include "game/player/CameraRig.h"
#include "game/player/CoverSystemControl.h"
#include "game/player/Health.h"
#include "game/player/InputControl.h"
#include "game/player/LadderControl.h"
#include "game/ui/GamePlayUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

using Orvane::Enum::InventoryType;
using platform::ScriptedInput;

namespace {

// The members stand in the order of the event's arguments, which the log below passes on
// unchanged.
struct Offer {
    InventoryType type;
    bool wait, pause;
};

// Records the instant offers asked for while it lives.
struct OfferLog {
    std::vector<Offer> offers;
    platform::GameObject* owner;
    explicit OfferLog(platform::World& w) : owner(&w.Create("offers")) {
        // The handler captures this, so the log must stay where it was built for as long as it is
        // registered.
        InputControl::InstantPurchaseRequested().Add(owner, "log",
                                                     [this](InventoryType t, bool wait, bool pause) {
                                                         offers.push_back({t, wait, pause});
                                                     });
    }
    // The event is static and outlives each test, so the handler has to go with the log. Declare
    // the log after its PlayerWorld: it is then destroyed first, while the owner object still
    // exists.
    ~OfferLog() { InputControl::InstantPurchaseRequested().RemoveAll(owner); }
};

}  // namespace

TEST(InputControl, HoldingFire1AimsOnTheFourthFrameAndFiresOnTheSixth) {
    struct Step {
        bool aim, fire;
    };
    // Frame by frame while "Fire1" is held (no zoom), then the frame it is let go.
    const std::vector<Step> held = {{false, false}, {false, false}, {false, false}, {true, false},
                                    {true, false},  {true, true},   {true, true}};
    PlayerWorld w;
    auto s = std::make_shared<ScriptedInput>();
    // The hold lasts exactly as many frames as the table has rows, seven, so the next frame after
    // the loop is the release.
    s->Hold(0, "Fire1", static_cast<int>(held.size()));
    w.Play(s);
    for (size_t i = 0; i < held.size(); ++i) {
        w.Frames(1);
        EXPECT_EQ(w.input->aim, held[i].aim) << "held frame " << i + 1;
        EXPECT_EQ(w.input->fire, held[i].fire) << "held frame " << i + 1;
        // touchCount counts the held frames and drives the sequence: aim starts at 4 and fire at
        // 6. Release sets it back to 0, so the next press starts over.
        EXPECT_EQ(w.input->touchCount, static_cast<int>(i + 1));
    }
    EXPECT_TRUE(w.states->Aiming);
    EXPECT_TRUE(w.anim->GetBool("Fire"));
    w.Frames(1);
    EXPECT_FALSE(w.input->fire);
    EXPECT_FALSE(w.input->aim) << "released: aim goes back to the zoom state (off)";
    EXPECT_EQ(w.input->touchCount, 0);
    EXPECT_FALSE(w.anim->GetBool("Aim"));
}

TEST(InputControl, WithZoomOnTheFirstFrameOfFire1FiresAndReleaseKeepsAim) {
    PlayerWorld w;
    auto s = std::make_shared<ScriptedInput>();
    // Script frames count from 0. The first Frames call plays the zoom tap, the next two play
    // frames 1 and 2, so Fire1 is down in the last of them and up in the frame after.
    s->Tap(0, "Zoom").Hold(2, "Fire1", 1);
    w.Play(s);
    w.Frames(1);
    EXPECT_TRUE(w.input->zoom);
    EXPECT_TRUE(w.states->Zooming);
    w.Frames(2);
    EXPECT_TRUE(w.input->fire) << "first held frame fires while zoomed";
    w.Frames(1);
    EXPECT_FALSE(w.input->fire);
    EXPECT_TRUE(w.input->aim) << "released: aim returns to the zoom state (on)";
}

TEST(InputControl, StaminaEmptiesPausesAndRecoversAfterTenSecondsWithAutoUpdate) {
    PlayerWorld w;
    OfferLog log(w.world);
    w.input->stamina.current = 0.5f;
    auto s = std::make_shared<ScriptedInput>();
    s->Axis(0, "Vertical", 1);
    w.Play(s);
    w.Frames(1);  // the stamina step uses the previous frame's input
    w.Seconds(0.45f);
    EXPECT_FALSE(w.input->stamina.isUpdating);
    // About 0.55 s have now passed. Stamina ran out at 0.5 s, and the remaining 0.05 s at 5 per
    // second give about 0.25, hence the bound of 0.35 below.
    w.Seconds(0.1f);
    ASSERT_TRUE(w.input->stamina.isUpdating) << "0.5 at 1 per second is gone in half a second";
    EXPECT_LT(w.input->stamina.current, 0.35f) << "emptied to 0, then refilling at 5 per second";
    EXPECT_FALSE(w.input->AssignInput);
    // The stick is still pushed forward; the speed is 0 because input is no longer assigned.
    EXPECT_EQ(w.states->Speed, 0.0f);
    ASSERT_EQ(log.offers.size(), 1u);
    EXPECT_EQ(log.offers[0].type, InventoryType::Drinks);
    EXPECT_FALSE(log.offers[0].pause);

    // Refilling began near 0.5 s and ends near 10.5 s. This wait stops just short of that and the
    // next one passes it.
    w.Seconds(9.9f);
    EXPECT_FALSE(w.input->AssignInput) << "50 at 5 per second takes 10 s";
    w.Seconds(0.2f);
    EXPECT_TRUE(w.input->AssignInput);
    EXPECT_FALSE(w.input->stamina.isUpdating);
    EXPECT_NEAR(w.input->stamina.current, 50.0f, 0.5f) << "draining again from the limit";
    // Running empty asks for one drink, not one per frame of the ten-second pause.
    EXPECT_EQ(log.offers.size(), 1u);
}

TEST(InputControl, StaminaWithoutAutoUpdateWaitsForADrink) {
    PlayerWorld w;
    w.input->stamina.autoUpdate = false;
    w.input->stamina.current = 0.1f;
    auto s = std::make_shared<ScriptedInput>();
    s->Axis(0, "Vertical", 1);
    w.Play(s);
    w.Seconds(1);
    ASSERT_TRUE(w.input->stamina.isUpdating);
    // Twenty seconds is twice what the automatic refill needs, yet input stays blocked: isUpdating
    // is set here although nothing refills.
    w.Seconds(20);
    EXPECT_FALSE(w.input->AssignInput);
    // 60 is more than the 50 at which the automatic refill hands input back.
    w.input->StaminaAdd(60);
    w.Frames(2);
    EXPECT_TRUE(w.input->AssignInput);
}

TEST(InputControl, WalkingBackwardsRefillsStaminaPastItsMaximum) {
    PlayerWorld w;
    auto s = std::make_shared<ScriptedInput>();
    s->Axis(0, "Vertical", -1);
    w.Play(s);
    w.Seconds(2);
    // Holding the stick back is the only source here, so this path adds stamina without a cap at
    // 100.
    EXPECT_GT(w.input->stamina.current, 101.0f);
}

TEST(InputControl, RunModeFlipsOncePerPressAndDoublesTheAxes) {
    PlayerWorld w;
    auto s = std::make_shared<ScriptedInput>();
    // Ten is an even number on purpose: a toggle that flipped on every held frame would end
    // switched off again and fail the check.
    s->Hold(0, "ToggleMovement", 10).Axis(0, "Vertical", 0.5f);
    w.Play(s);
    w.Frames(12);
    EXPECT_TRUE(w.states->ToggleRun) << "a ten-frame hold is one press";
    EXPECT_FLOAT_EQ(w.input->v, 1.0f);
    EXPECT_TRUE(w.input->Sprint) << "in run mode half a stick sprints";
}

TEST(InputControl, RollLeavesCoverButNotDuringParkour) {
    for (bool parkour : {false, true}) {
        SCOPED_TRACE(parkour ? "during a vault" : "standing");
        PlayerWorld w;
        auto* cover = w.player->GetComponent<CoverSystemControl>();
        w.Frames(1);
        if (parkour) {
            // The vault starts 30% into its clip, and one frame is run so that the animator's
            // ParkourState rises above 0 before the jump is pressed.
            w.anim->Play("Vault1", 0, 0.3f);
            w.Frames(1);
            ASSERT_GT(w.anim->GetFloat("ParkourState"), 0.0f);
        }
        // Only the input's own rule: the cover probe (which drops cover itself late in a vault) is off.
        cover->SetEnabled(false);
        cover->Cover = true;
        auto s = std::make_shared<ScriptedInput>();
        s->Tap(0, "Jump");
        w.Play(s);
        w.Frames(2);
        const bool rolling =
            w.anim->GetCurrentStateInfo(0).IsName("Roll") || w.anim->GetNextStateInfo(0).IsName("Roll");
        EXPECT_EQ(rolling, !parkour);
        // A roll clears the cover flag. During the vault the press is ignored altogether, so the
        // flag set by hand survives.
        EXPECT_EQ(cover->Cover, parkour);
    }
}

TEST(InputControl, TauntOnlyWhenNotAimingClimbingOrInCover) {
    struct Case {
        const char* name;
        bool aiming, climbing, inCover, taunts;
    };
    for (const Case& c :
         {Case{"free", false, false, false, true}, Case{"aiming", true, false, false, false},
          Case{"on a ladder", false, true, false, false}, Case{"in cover", false, false, true, false}}) {
        SCOPED_TRACE(c.name);
        PlayerWorld w;
        auto& ladder = w.player->AddComponent<LadderControl>();
        w.input->Ladder_Script = &ladder;
        // Only the flag is set; no ladder stands in the world.
        ladder.isClimbing = c.climbing;
        if (c.inCover) {
            w.CoverWall(0.35f);
            ASSERT_TRUE(w.TakeCover());
        }
        auto s = std::make_shared<ScriptedInput>();
        s->Key(0, "T", true);
        // Zoom goes down on the same frame as the taunt key, and aiming must still win.
        if (c.aiming) s->Tap(0, "Zoom");
        w.Play(s);
        w.Frames(2);
        EXPECT_EQ(w.states->Taunting, c.taunts);
    }
}

TEST(InputControl, MeleeAndTauntSwitchToTheFirstWeaponAndNextWeaponCycles) {
    PlayerWorld w;
    int index = 3;
    std::vector<int> switches;
    w.input->Weap_Script.index = [&] { return index; };
    w.input->Weap_Script.switchTo = [&](int i) {
        switches.push_back(i);
        index = i > 14 ? 0 : i;
    };
    auto s = std::make_shared<ScriptedInput>();
    // Melee is held for two frames but may ask for weapon 0 only once. The press on frame 3 falls
    // within the punch and is dropped; those on 60 and 62 come after it and step from 0 to 1 and
    // then 2.
    s->Hold(0, "Melee", 2).Tap(3, "NextWeapon").Tap(60, "NextWeapon").Tap(62, "NextWeapon");
    w.Play(s);
    w.Frames(1);
    EXPECT_TRUE(w.input->melee);
    EXPECT_EQ(switches, (std::vector<int>{0}));
    w.Frames(8);
    EXPECT_FALSE(w.input->melee);
    EXPECT_EQ(switches, (std::vector<int>{0})) << "no cycling while the punch keeps the weapon busy";
    // This brings the total to 69 frames, past both late presses.
    w.Frames(60);
    EXPECT_EQ(switches, (std::vector<int>{0, 1, 2}));
}

TEST(InputControl, ThePackIsRefusedWhenItWouldOverfillAndTheOfferOpensWithoutPacks) {
    struct Case {
        const char* name;
        float health, max;
        int packs;
        const char* message;  // null: no message
        float healthAfter;
        int packsAfter;
        bool offer;
    };
    // A pack holds 250 of 300. From 100 it would reach 350 and is refused, from 50 it reaches
    // exactly 300 and is allowed, and from 20 it gives 270.
    const Case cases[] = {
        {"overfill refused", 100, 300, 2, "Health Pack Greater than Consume Health", 100, 2, false},
        {"just enough missing", 50, 300, 2, "One Health Pack Add", 300, 1, false},
        {"plenty missing", 20, 300, 1, "One Health Pack Add", 270, 0, false},
        {"no packs", 20, 300, 0, nullptr, 20, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w;
        auto& hud = w.world.Create("hud").AddComponent<Orvane::GamePlayUI>();
        auto& gc = w.world.Create("controller").AddComponent<Orvane::GameController>();
        gc.gameplayUI = &hud;
        OfferLog log(w.world);
        w.Frames(1);
        w.input->healthInPack = 250;
        w.health->maxHealth = c.max;
        w.health->health = c.health;
        w.input->SetHealthPackAmount(c.packs);
        // Called directly, with no frame between setup and checks. 20 and 50 are both under a
        // quarter of 300, which is 75, so a frame here could let the automatic pack act as well.
        w.input->UseHealthPack();
        EXPECT_FLOAT_EQ(w.health->health, c.healthAfter);
        EXPECT_EQ(w.input->HealthPackAmount(), c.packsAfter);
        EXPECT_EQ(hud.messageVisible(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(hud.messageTitle(), "Health Pack");
            EXPECT_EQ(hud.messageText(), c.message);
        }
        // This must be an ASSERT, since the lines below read the first entry.
        ASSERT_EQ(log.offers.size(), c.offer ? 1u : 0u);
        if (c.offer) {
            EXPECT_EQ(log.offers[0].type, InventoryType::Health);
            EXPECT_TRUE(log.offers[0].pause);
        }
    }
}

TEST(InputControl, ADeadCommandoCannotUseAPack) {
    PlayerWorld w;
    w.Frames(1);
    w.input->SetHealthPackAmount(2);
    w.health->health = 0;
    // The frame lets the character register its death before the pack is tried.
    w.Frames(1);
    w.input->UseHealthPack();
    EXPECT_EQ(w.health->health, 0.0f);
    EXPECT_EQ(w.input->HealthPackAmount(), 2);
}

TEST(InputControl, ADeadCharactersSpeedAndDirectionFallToRestUnderDamping) {
    PlayerWorld w;
    auto s = std::make_shared<ScriptedInput>();
    s->Axis(0, "Vertical", 0.9f).Axis(0, "Horizontal", 0.8f);
    w.Play(s);
    w.Seconds(1);
    // Both values must be well up first, or the fall to rest checked below would prove nothing.
    ASSERT_GT(w.anim->GetFloat("SPD"), 0.8f);
    ASSERT_GT(w.anim->GetFloat("DIR"), 0.7f);
    w.health->health = 0;
    w.Frames(2);
    const float spd1 = w.anim->GetFloat("SPD");
    EXPECT_GT(spd1, 0.1f) << "damped, not cut";
    float last = spd1;
    for (int i = 0; i < 30; ++i) {
        w.Frames(1);
        // The stick stays pushed throughout, so any rise would mean that a dead character still
        // takes input. The small margin allows for float rounding.
        EXPECT_LE(w.anim->GetFloat("SPD"), last + 1e-6f);
        last = w.anim->GetFloat("SPD");
    }
    EXPECT_LT(std::abs(w.anim->GetFloat("SPD")), 0.05f);
    EXPECT_LT(std::abs(w.anim->GetFloat("DIR")), 0.05f);
    // The state values are exactly 0, while the animator's copies only approach it through
    // damping.
    EXPECT_EQ(w.states->Speed, 0.0f);
    EXPECT_EQ(w.states->Direction, 0.0f);
}

TEST(InputControl, MovingTurnsTheBodyTowardsTheViewAndSprintNarrowsTheSideways) {
    PlayerWorld w;
    w.Frames(1);
    w.cameraRig->SetLook(90, 0);
    auto s = std::make_shared<ScriptedInput>();
    s->Axis(0, "Vertical", 1).Axis(0, "Horizontal", 1);
    w.Play(s);
    w.Seconds(1);
    // The view was turned to 90 degrees; the body follows over time, so after a second it has to
    // be within 5 degrees.
    EXPECT_NEAR(w.player->transform().eulerAngles().y, 90.0f, 5.0f);
    EXPECT_TRUE(w.states->Sprint);
    // The stick is fully sideways at 1, and sprinting cuts that to a quarter.
    EXPECT_FLOAT_EQ(w.states->Direction, 0.25f);
}
