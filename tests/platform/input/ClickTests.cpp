// Desktop habits on the virtual input: a click of the fire button lasts until the game has taken
// its shot (a latch with a safety time-out), a long hold stays a hold, and the aim button follows
// its hold (its release reads as a second press) unless the player prefers press-to-toggle.
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "tests/support/InputEvents.h"

using namespace platform;
using namespace testsupport;

namespace {

const char* kBindings = R"({
  "axes": [],
  "buttons": [
    {"name": "Fire1", "keys": ["Left Ctrl"], "mouse": ["left"], "latch": 0.5,
     "gamepadAxes": [{"axis": "righttrigger", "threshold": 0.5}]},
    {"name": "Zoom", "keys": ["Z"], "mouse": ["right"], "toggleOnRelease": true},
    {"name": "Jump", "keys": ["Space"]}
  ]
})";

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLeft = 1, kRight = 3;

// Runs `frames` frames and gives what "Fire1" read in each.
std::vector<bool> FireHeld(VirtualInput& in, int frames, int releaseOnFrame = -1) {
    std::vector<bool> held;
    for (int f = 0; f < frames; ++f) {
        in.BeginFrame(kFrame);
        held.push_back(in.GetButton("Fire1"));
        if (f == releaseOnFrame) in.ReleaseLatch("Fire1");
    }
    return held;
}

int CountHeld(const std::vector<bool>& v) {
    int n = 0;
    for (bool b : v) n += b;
    return n;
}

}  // namespace

TEST(FireLatch, AOneFrameClickHoldsFire1UntilTheGameReleasesIt) {
    VirtualInput in(Bindings(kBindings));
    auto s = std::make_shared<ScriptedInput>();
    s->Click(0, kLeft);
    in.SetScript(s);
    // The consumer takes its shot on the 6th held frame (index 5), as the commando's controls do.
    const std::vector<bool> held = FireHeld(in, 12, 5);
    EXPECT_EQ(CountHeld(held), 6) << "held for exactly the six frames the shot needed";
    EXPECT_TRUE(held[5]);
    EXPECT_FALSE(held[6]) << "released in the frame after the shot";
    EXPECT_FALSE(in.IsLatched("Fire1"));
}

TEST(FireLatch, ReleasedAtOnceTheClickLastsOneFrame) {
    VirtualInput in(Bindings(kBindings));
    auto s = std::make_shared<ScriptedInput>();
    s->Click(0, kLeft);
    in.SetScript(s);
    const std::vector<bool> held = FireHeld(in, 5, 0);
    EXPECT_EQ(held, (std::vector<bool>{true, false, false, false, false}));
}

TEST(FireLatch, AClickNobodyTakesLetsGoAfterTheTimeOut) {
    VirtualInput in(Bindings(kBindings));
    auto s = std::make_shared<ScriptedInput>();
    s->Click(0, kLeft);
    in.SetScript(s);
    const std::vector<bool> held = FireHeld(in, 60);
    EXPECT_EQ(CountHeld(held), 30) << "0.5 s at 60 frames a second";
    EXPECT_TRUE(held[29]);
    EXPECT_FALSE(held[30]);
    // At a low frame rate the time-out is still in seconds, not frames.
    VirtualInput slow(Bindings(kBindings));
    auto t = std::make_shared<ScriptedInput>();
    t->Click(0, kLeft);
    slow.SetScript(t);
    int frames = 0;
    for (int f = 0; f < 20; ++f) {
        slow.BeginFrame(0.1f);
        frames += slow.GetButton("Fire1");
    }
    EXPECT_EQ(frames, 5);
}

TEST(FireLatch, AHoldStaysHeldAfterTheFirstShotAndEndsWithTheHold) {
    VirtualInput in(Bindings(kBindings));
    auto s = std::make_shared<ScriptedInput>();
    s->Mouse(0, kLeft, true).Mouse(90, kLeft, false);
    in.SetScript(s);
    // Shots on frames 5, 20, 35, ...: each releases the latch, which a held button no longer has.
    int held = 0, ups = 0;
    for (int f = 0; f < 120; ++f) {
        in.BeginFrame(kFrame);
        held += in.GetButton("Fire1");
        ups += in.GetButtonUp("Fire1");
        if (f >= 5 && (f - 5) % 15 == 0) in.ReleaseLatch("Fire1");
    }
    EXPECT_EQ(held, 90) << "held exactly as long as the mouse button";
    EXPECT_EQ(ups, 1);
}

TEST(FireLatch, KeysAndThePadTriggerLatchAsTheMouseDoes) {
    {
        VirtualInput in(Bindings(kBindings));
        in.HandleEvent(Key("Left Ctrl", true));
        in.HandleEvent(Key("Left Ctrl", false));  // a tap within one frame
        EXPECT_EQ(CountHeld(FireHeld(in, 12, 5)), 6);
    }
    VirtualInput in(Bindings(kBindings));
    in.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f));
    in.BeginFrame(kFrame);
    ASSERT_TRUE(in.GetButtonDown("Fire1"));
    in.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f));
    EXPECT_EQ(CountHeld(FireHeld(in, 12, 4)), 5) << "the trigger tap lasts until the shot";
}

TEST(FireLatch, NamedPressesOfTouchAndScriptsAreNotLatched) {
    // The on-screen fire button and the bots press the name itself and hold it as long as they mean.
    VirtualInput in(Bindings(kBindings));
    auto s = std::make_shared<ScriptedInput>();
    s->Hold(0, "Fire1", 3);
    in.SetScript(s);
    EXPECT_EQ(CountHeld(FireHeld(in, 10)), 3);
    in.PressButton("Fire1");
    in.ReleaseButton("Fire1");
    EXPECT_EQ(CountHeld(FireHeld(in, 10)), 1) << "a UI tap is one frame";
}

TEST(FireLatch, ReleasingTheButtonEndsALatchedClick) {
    // A screen that lets go of "Fire1" (the commando waking) drops a click carried over from before.
    VirtualInput in(Bindings(kBindings));
    auto s = std::make_shared<ScriptedInput>();
    s->Click(0, kLeft);
    in.SetScript(s);
    in.BeginFrame(kFrame);
    in.BeginFrame(kFrame);
    ASSERT_TRUE(in.GetButton("Fire1"));
    in.ReleaseButton("Fire1");
    EXPECT_EQ(CountHeld(FireHeld(in, 40)), 0);
}

TEST(AimHold, TheAimButtonReadsPressedWhenHeldAndAgainWhenLetGo) {
    struct Case {
        bool holdMode;
        std::vector<bool> down;  // GetButtonDown("Zoom") in frames 0..5
    };
    for (const Case& c : {Case{true, {true, false, false, true, false, false}},
                          Case{false, {true, false, false, false, false, false}}}) {
        SCOPED_TRACE(c.holdMode);
        VirtualInput in(Bindings(kBindings));
        in.SetToggleOnRelease(c.holdMode);
        auto s = std::make_shared<ScriptedInput>();
        s->Mouse(0, kRight, true).Mouse(3, kRight, false);
        in.SetScript(s);
        std::vector<bool> down;
        for (int f = 0; f < 6; ++f) {
            in.BeginFrame(kFrame);
            down.push_back(in.GetButtonDown("Zoom"));
        }
        EXPECT_EQ(down, c.down);
    }
}

TEST(AimHold, AToggleDrivenByTheButtonLastsAsLongAsTheHold) {
    // The game's own rule, unchanged: every press flips zoom.
    VirtualInput in(Bindings(kBindings));
    auto s = std::make_shared<ScriptedInput>();
    s->Mouse(2, kRight, true).Mouse(10, kRight, false).Key(20, "Z", true).Key(21, "Z", false);
    s->Mouse(30, kRight, true).Mouse(31, kRight, false);  // a quick click
    in.SetScript(s);
    bool zoom = false;
    std::vector<int> zoomedFrames;
    for (int f = 0; f < 40; ++f) {
        in.BeginFrame(kFrame);
        if (in.GetButtonDown("Zoom")) zoom = !zoom;
        if (zoom) zoomedFrames.push_back(f);
    }
    EXPECT_EQ(zoomedFrames, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 20, 30}))
        << "zoomed while the right button or the key was down, not after";
    // A scripted press by name (an on-screen zoom button) toggles as before.
    auto t = std::make_shared<ScriptedInput>();
    t->Tap(0, "Zoom");
    in.SetScript(t);
    int downs = 0;
    for (int f = 0; f < 5; ++f) {
        in.BeginFrame(kFrame);
        downs += in.GetButtonDown("Zoom");
    }
    EXPECT_EQ(downs, 1);
}

TEST(AimHold, ButtonsWithoutTheOptionAreUntouched) {
    VirtualInput in(Bindings(kBindings));
    auto s = std::make_shared<ScriptedInput>();
    s->Key(0, "Space", true).Key(3, "Space", false);
    in.SetScript(s);
    int downs = 0, held = 0;
    for (int f = 0; f < 10; ++f) {
        in.BeginFrame(kFrame);
        downs += in.GetButtonDown("Jump");
        held += in.GetButton("Jump");
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(held, 3) << "scripted keys press their bound buttons as the keyboard does";
}
