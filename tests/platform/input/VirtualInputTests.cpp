// The virtual buttons and axes as the game reads them: pressed in exactly one frame, held, released,
// the latch for physics steps, axes smoothed from keys, UI presses, releasing a held button, and
// the scripted timeline that tests and bots drive.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "tests/support/InputEvents.h"

using namespace platform;
using testsupport::Bindings;
using testsupport::Key;

namespace {

// Drives VirtualInput, InputSystem and ScriptedInput with made-up events and chosen frame times,
// then checks what a reader gets in each frame. These small bindings stand apart from the game's
// own, so the expected numbers follow from the rates written here. Events, UI calls and script
// steps change nothing a reader sees until BeginFrame takes them in; the getters then describe
// that frame. The physics test goes through World::Frame and the static Input instead, because its
// latch has to outlive the frame of the press.
const char* kBindings = R"({
  "axes": [
    {"name": "Horizontal", "gravity": 3, "sensitivity": 3, "snap": true,
     "keys": [{"positive": "D", "negative": "A"}]},
    {"name": "Slow", "gravity": 1, "sensitivity": 2, "snap": false,
     "keys": [{"positive": "Up", "negative": "Down"}]},
    {"name": "Part", "gravity": 3, "sensitivity": 3, "snap": true,
     "keys": [{"positive": "W", "negative": "S", "value": 0.6}, {"positive": "PageUp", "negative": "PageDown"}]}
  ],
  "buttons": [
    {"name": "Fire1", "keys": ["Left Ctrl"], "mouse": ["left"]},
    {"name": "Jump", "keys": ["Space"]}
  ]
})";

// One frame of a sequence. A press frame has both held and down set; up is set in the first frame
// where held is false again.
struct Expect {
    std::vector<SDL_Event> events;  // arriving before the frame
    bool held, down, up;
};

}  // namespace

TEST(VirtualInput, ButtonIsDownInExactlyOneFrameAndUpInExactlyOne) {
    // The outer list holds separate sequences, the inner one their frames. In the tap, press and
    // release arrive together, so the release is put off by a frame; otherwise code that reads
    // once per frame would miss the press.
    const std::vector<std::vector<Expect>> sequences = {
        // Press, hold two frames, release.
        {{{Key("Space", true)}, true, true, false},
         {{}, true, false, false},
         {{}, true, false, false},
         {{Key("Space", false)}, false, false, true},
         {{}, false, false, false}},
        // A tap shorter than a frame is held for one frame.
        {{{Key("Space", true), Key("Space", false)}, true, true, false},
         {{}, false, false, true},
         {{}, false, false, false}},
        // Key repeat does not press again.
        {{{Key("Space", true)}, true, true, false},
         {{[] {
              // SDL keeps sending key-down events with repeat set while a key is held, and those
              // must not create a second down edge.
              SDL_Event e = Key("Space", true);
              e.key.repeat = 1;
              return e;
          }()},
          true,
          false,
          false}},
    };
    for (size_t s = 0; s < sequences.size(); ++s) {
        // Each sequence gets a new input, since the last frame of one may leave the key held.
        VirtualInput in(Bindings(kBindings));
        for (size_t f = 0; f < sequences[s].size(); ++f) {
            const Expect& x = sequences[s][f];
            for (const SDL_Event& e : x.events) in.HandleEvent(e);
            in.BeginFrame(1.0f / 60);
            EXPECT_EQ(in.GetButton("Jump"), x.held) << "sequence " << s << " frame " << f;
            EXPECT_EQ(in.GetButtonDown("Jump"), x.down) << "sequence " << s << " frame " << f;
            EXPECT_EQ(in.GetButtonUp("Jump"), x.up) << "sequence " << s << " frame " << f;
        }
    }

    // Two devices bound to one button: letting go of one keeps it held.
    VirtualInput in(Bindings(kBindings));
    in.HandleEvent(Key("Left Ctrl", true));
    in.HandleEvent(testsupport::MouseButton(SDL_BUTTON_LEFT, true));
    in.BeginFrame(0.016f);
    // The mouse still holds Fire1 here, so the up edge has to wait until the last held input bound
    // to the button is released.
    in.HandleEvent(Key("Left Ctrl", false));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButton("Fire1"));
    EXPECT_FALSE(in.GetButtonUp("Fire1"));
    in.HandleEvent(testsupport::MouseButton(SDL_BUTTON_LEFT, false));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
}

// For one frame, raw is the push of the held keys at once, and value is the smoothed axis that
// moves towards it.
struct AxisStep {
    std::vector<SDL_Event> events;
    float value;
    float raw;
};

TEST(VirtualInput, KeyAxesRiseWithSensitivityFallWithGravityAndSnapOnReverse) {
    // 0.1 s frames: "Horizontal" moves 0.3 a frame either way and snaps; "Slow" rises 0.2, falls 0.1.
    struct Case {
        const char* axis;
        std::vector<AxisStep> steps;
    };
    // In "Horizontal", D gives 0.3, 0.6, 0.9 and then 1.0, not 1.2, because the value stops at
    // raw. Pressing A at 0.7 drops to 0 first and then moves 0.3, giving -0.3. "Slow" has no snap,
    // so reversing at 0.4 moves by its sensitivity of 0.2 a frame: 0.2, 0, -0.2.
    const std::vector<Case> cases = {
        {"Horizontal",
         {{{Key("D", true)}, 0.3f, 1},
          {{}, 0.6f, 1},
          {{}, 0.9f, 1},
          {{}, 1.0f, 1},
          {{Key("D", false)}, 0.7f, 0},
          {{Key("A", true)}, -0.3f, -1},  // snaps through 0 instead of crawling back
          {{Key("D", true)}, 0.0f, 0},    // both held: they cancel, gravity pulls back
          {{Key("A", false)}, 0.3f, 1}}},
        {"Slow",
         {{{Key("Up", true)}, 0.2f, 1},
          {{}, 0.4f, 1},
          {{Key("Up", false), Key("Down", true)}, 0.2f, -1},  // no snap: it travels back through 0
          {{}, 0.0f, -1},
          {{}, -0.2f, -1},
          {{Key("Down", false)}, -0.1f, 0},
          {{}, 0.0f, 0}}},
        {"Part",  // a key may push the axis only part of the way; the strongest press wins
         {{{Key("W", true)}, 0.3f, 0.6f},
          {{}, 0.6f, 0.6f},
          {{}, 0.6f, 0.6f},
          {{Key("PageUp", true)}, 0.9f, 1},
          {{Key("PageUp", false)}, 0.6f, 0.6f}}},
    };
    for (const Case& c : cases) {
        VirtualInput in(Bindings(kBindings));
        for (size_t f = 0; f < c.steps.size(); ++f) {
            for (const SDL_Event& e : c.steps[f].events) in.HandleEvent(e);
            in.BeginFrame(0.1f);
            // The smoothed value is built up over frames and gathers rounding errors, so it is
            // compared with a tolerance. The raw value is not accumulated and can be compared
            // exactly.
            EXPECT_NEAR(in.GetAxis(c.axis), c.steps[f].value, 1e-5) << c.axis << " frame " << f;
            EXPECT_EQ(in.GetAxisRaw(c.axis), c.steps[f].raw) << c.axis << " frame " << f;
        }
    }
}

namespace {

// Records what a physics reader sees at each fixed step.
struct StepReader : Component {
    // Points to the test's own list and has to be set before the first physics step, since
    // FixedUpdate writes through it directly.
    std::vector<bool>* seen = nullptr;
    void FixedUpdate() override { seen->push_back(Input::GetButtonDownSinceStep("Jump")); }
};

}  // namespace

TEST(InputSystem, PressLatchReachesTheNextPhysicsStepOnlyOnce) {
    World world;
    InputSystem& input = world.AddSystem<InputSystem>(Bindings(kBindings));
    std::vector<bool> seen;
    world.Create("Reader").AddComponent<StepReader>().seen = &seen;

    // A frame too short for a physics step: the press waits for the next one.
    input.HandleEvent(Key("Space", true));
    input.HandleEvent(Key("Space", false));
    world.Frame(0.01f);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // Unused time carries over: 0.01 s was too short for a step, but 0.01 + 0.012 = 0.022 s is
    // enough for one.
    world.Frame(0.012f);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0]) << "the step after the press sees it though its frame has passed";

    // A long frame with two steps: only the first sees the press.
    seen.clear();
    input.HandleEvent(Key("Space", true));
    // This frame is long enough for two steps. The first uses up the press, so the second must not
    // act on it again although both run in the same frame.
    world.Frame(0.04f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0]);
    EXPECT_FALSE(seen[1]);
    world.Frame(0.02f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[2]) << "held, not pressed again";
}

TEST(VirtualInput, ReleasingAHeldButtonHoldsItUpUntilTheDeviceLetsGo) {
    VirtualInput in(Bindings(kBindings));
    in.HandleEvent(Key("Left Ctrl", true));
    in.BeginFrame(0.016f);
    ASSERT_TRUE(in.GetButton("Fire1"));
    // The release takes effect at the next BeginFrame, even though the keyboard still reports Left
    // Ctrl as down.
    in.ReleaseButton("Fire1");
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetButton("Fire1"));
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
    // A second frame is needed to show that the key still being down does not press the button
    // again.
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetButton("Fire1")) << "still held on the keyboard, but released for the game";
    EXPECT_FALSE(in.GetButtonDown("Fire1"));
    // Letting go of the key ends the forced release. It gets a frame of its own, so the press that
    // follows is a new one.
    in.HandleEvent(Key("Left Ctrl", false));
    in.BeginFrame(0.016f);
    in.HandleEvent(Key("Left Ctrl", true));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Fire1")) << "a fresh press works again";
}

TEST(VirtualInput, UiButtonsAndAxesFeedTheSameNames) {
    VirtualInput in(Bindings(kBindings));
    in.PressButton("Health");  // no binding: a button fed only by the HUD
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Health"));
    // No device holds Health, so it stays down from PressButton until ReleaseButton is called,
    // however many frames pass.
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButton("Health"));
    in.ReleaseButton("Health");
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonUp("Health"));
    // A click whose press and release arrive between two frames is held for one frame.
    in.PressButton("Jump");
    in.ReleaseButton("Jump");
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonUp("Jump"));

    // A value set by the UI is not smoothed: in 0.1 s a key could move this axis by 0.3 at most,
    // yet it reads -0.4 straight away.
    in.SetAxis("Horizontal", -0.4f);
    in.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.4f);
    in.HandleEvent(Key("D", true));
    // Four frames at 0.3 are enough to reach the limit of 1. The UI's -0.4 is still set, but the
    // key's push is stronger.
    for (int i = 0; i < 4; ++i) in.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f) << "the strongest input wins";
    // If the UI value were left in place, the axis would return to -0.4 once D is up. With it
    // cleared, gravity takes 1.0 down by 0.3 a frame and stops at 0.
    in.ClearAxis("Horizontal");
    in.HandleEvent(Key("D", false));
    for (int i = 0; i < 4; ++i) in.BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);
}

TEST(VirtualInput, UnknownNamesReadAsNothing) {
    VirtualInput in(Bindings(kBindings));
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetButton("NoSuchButton"));
    EXPECT_FALSE(in.GetButtonDown("NoSuchButton"));
    EXPECT_EQ(in.GetAxis("NoSuchAxis"), 0.0f);
    EXPECT_FALSE(in.GetKey("NoSuchKey"));
    // With no current input at all, the static Input must also answer false and 0 instead of
    // failing.
    VirtualInput::SetCurrent(nullptr);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST(ScriptedInput, TimelinePressesHoldsTapsAndSetsAxesOnItsFrames) {
    VirtualInput in(Bindings(kBindings));
    auto script = std::make_shared<ScriptedInput>();
    // The first argument is the frame, counted from 0 at the first BeginFrame after SetScript.
    // Steps need not be added in frame order: the tap on frame 5 comes before the axis step on
    // frame 2. Hold from 1 for 3 frames means down in 1, 2 and 3, and up in 4.
    script->Hold(1, "Fire1", 3)
        .Tap(5, "Jump")
        .Axis(2, "Horizontal", 0.5f)
        .Axis(4, "Horizontal", 0)
        .Key(3, "T", true)
        .Key(4, "T", false);
    in.SetScript(script);
    struct Row {
        bool fire, fireDown, fireUp, jumpDown;
        float horizontal;
        bool t, tDown;
    };
    const std::vector<Row> rows = {
        {false, false, false, false, 0, false, false},    // frame 0
        {true, true, false, false, 0, false, false},      // 1: Fire1 goes down
        {true, false, false, false, 0.5f, false, false},  // 2
        {true, false, false, false, 0.5f, true, true},    // 3: key T
        {false, false, true, false, 0, false, false},     // 4: Fire1 held for 3 frames
        {false, false, false, true, 0, false, false},     // 5: tap
        {false, false, false, false, 0, false, false},    // 6
    };
    for (size_t f = 0; f < rows.size(); ++f) {
        in.BeginFrame(0.016f);
        const Row& r = rows[f];
        EXPECT_EQ(in.GetButton("Fire1"), r.fire) << "frame " << f;
        EXPECT_EQ(in.GetButtonDown("Fire1"), r.fireDown) << "frame " << f;
        EXPECT_EQ(in.GetButtonUp("Fire1"), r.fireUp) << "frame " << f;
        EXPECT_EQ(in.GetButtonDown("Jump"), r.jumpDown) << "frame " << f;
        // The scripted axis jumps to 0.5 and stays there until the next axis step. Key smoothing
        // would have moved it by just 3 * 0.016 = 0.048 in one frame.
        EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), r.horizontal) << "frame " << f;
        EXPECT_EQ(in.GetKey("T"), r.t) << "frame " << f;
        EXPECT_EQ(in.GetKeyDown("T"), r.tDown) << "frame " << f;
    }
    // The last step is the tap on frame 5, so nothing is left to play after the seven frames.
    EXPECT_TRUE(in.scriptFinished());
}

TEST(ScriptedInput, StepsReadFromJsonAndBadStepsAreNamed) {
    ScriptedInput script;
    DataErrors errors;
    const auto steps = nlohmann::json::parse(R"([
        {"frame": 0, "hold": "Fire1", "frames": 2},
        {"frame": 1, "axis": "Vertical", "value": 1},
        {"frame": 2, "key": "T", "down": true},
        {"frame": -1, "press": "Jump"},
        {"frame": 3, "hold": "Jump"},
        {"frame": 4, "key": "NotAKey", "down": true},
        {"frame": 5, "jump": "Fire1"},
        "tap"
    ])");
    // One bad step makes the result false, but reading goes on, so a single pass reports all five
    // bad entries. The number in each message is the entry's place in the array, counted from 0.
    EXPECT_FALSE(ScriptedInput::FromJson(steps, "bot.json", script, errors));
    std::vector<std::string> got;
    for (const auto& e : errors) got.push_back(e.ToString());
    const std::vector<std::string> expected = {
        "bot.json: /3/frame: expected an integer in [0, 1e+08], got -1",
        "bot.json: /4/frames: missing required field 'frames'",
        "bot.json: /5/key: unknown key 'NotAKey'",
        "bot.json: /6: expected one of \"press\", \"release\", \"tap\", \"hold\", \"axis\", \"key\"",
        "bot.json: /7: expected an object, got \"tap\"",
    };
    EXPECT_EQ(got, expected);
    VirtualInput in(Bindings(kBindings));
    // The three good steps were kept in spite of the errors, and they play here: Fire1 is held in
    // frames 0 and 1, so its up edge falls in frame 2, together with key T.
    in.SetScript(std::make_shared<ScriptedInput>(script));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
    in.BeginFrame(0.016f);
    // The test bindings have no "Vertical", so this also shows that a script can feed an axis that
    // no binding names.
    EXPECT_EQ(in.GetAxis("Vertical"), 1.0f);
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
    EXPECT_TRUE(in.GetKey("T"));
}
