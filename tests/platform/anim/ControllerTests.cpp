/*
 * Drives a Controller built from inline JSON: a test sets parameters, steps Update by fixed
 * amounts of time and then reads back states, curves, events, pose or root motion. A parameter
 * change shows in the state machine only at the next Update, so the order of setters and updates
 * is part of what is tested. The JSON names its clips but does not define them, so expected
 * frames, angles and distances rest on the length and content of those clips. Table-driven tests
 * build a fresh Controller for each row, which keeps fades, triggers and playback time from
 * leaking between rows.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/anim/AnimTestKit.h"

namespace platform {
namespace {

using animtest::ParseOrFail;
using animtest::PitchOf;

// Two states on the base layer; "busy" carries the curves, "idle" has none.
const char* kCurveController = R"({
  "name": "Curves",
  "parameters": [{"name": "Go", "type": "bool"}, {"name": "UpperGo", "type": "bool"}],
  "layers": [
    {"name": "Base", "default": "Idle", "states": [
      {"name": "Idle", "clip": "one", "transitions": [{"to": "Busy", "conditions": [{"param": "Go", "mode": "if"}], "duration": 0.2}]},
      {"name": "Busy", "clip": "busy", "transitions": [{"to": "Idle", "conditions": [{"param": "Go", "mode": "if-not"}], "duration": 0.2}]}
    ]},
    {"name": "Upper", "mask": "upper", "weight": 1, "default": "Empty", "states": [
      {"name": "Empty", "transitions": [{"to": "Busy", "conditions": [{"param": "UpperGo", "mode": "if"}], "duration": 0}]},
      {"name": "Busy", "clip": "busy"}
    ]}
  ]
})";

// Neither "Busy" nor "Half" is declared as a parameter in the JSON; they are curves read through
// GetFloat. The zero checks use exact equality because a small remainder after a fade would still
// count as a curve being present.
TEST(Anim, CurveIsExactlyZeroWhenNoPlayingClipHasIt) {
    Controller c(ParseOrFail(kCurveController));
    c.SetFloat("Busy", 0.75f);  // a stale value written by game code must not survive an update
    c.Update(0.016f);
    EXPECT_EQ(c.GetFloat("Busy"), 0.0f);
    EXPECT_EQ(c.GetFloat("Half"), 0.0f);

    // The update that takes the transition adds nothing to the fade. The next 0.1 s of a 0.2 s
    // duration then gives a weight of exactly one half, so "Busy" reads 0.5 and "Half", whose full
    // value is 0.5, reads 0.25.
    c.SetBool("Go", true);
    c.Update(0.016f);  // transition starts
    c.Update(0.1f);    // half way
    EXPECT_NEAR(c.GetFloat("Busy"), 0.5f, 0.01f) << "weighted by the playing state";
    EXPECT_NEAR(c.GetFloat("Half"), 0.25f, 0.01f);
    // The fade time now totals 0.25 s, past the 0.2 s duration, so the state counts in full.
    c.Update(0.15f);
    EXPECT_FLOAT_EQ(c.GetFloat("Busy"), 1.0f);

    // The fade back runs the same way: 0.05 of 0.2 s leaves about three quarters of the curve, and
    // the further 0.2 s completes the transition.
    c.SetBool("Go", false);
    c.Update(0.016f);
    c.Update(0.05f);
    EXPECT_GT(c.GetFloat("Busy"), 0.0f) << "still fading out";
    c.Update(0.2f);
    EXPECT_FALSE(c.IsInTransition(0));
    EXPECT_EQ(c.GetFloat("Busy"), 0.0f);
}

// The base layer stays in Idle, which has no curve, so whatever is read comes from the upper layer
// alone: a curve value of 1 times the layer weight, for example 1 * 0.25 = 0.25.
TEST(Anim, CurveOfAnUpperLayerCountsByLayerWeight) {
    struct Case {
        float layerWeight;
        float expected;
    };
    for (const Case& k : {Case{1.0f, 1.0f}, Case{0.25f, 0.25f}, Case{0.0f, 0.0f}}) {
        Controller c(ParseOrFail(kCurveController));
        // Layer indices follow the order in the JSON, with the base layer at 0. This call replaces
        // the weight of 1 given there.
        c.SetLayerWeight(1, k.layerWeight);
        c.SetBool("UpperGo", true);
        c.Update(0.016f);
        c.Update(0.016f);
        EXPECT_FLOAT_EQ(c.GetFloat("Busy"), k.expected) << "layer weight " << k.layerWeight;
    }
}

// A -> B and B -> C test the same trigger, so one that stayed set would run straight through to C.
// The second layer tests it too, which shows whether layers share a single trigger. "Ready" holds
// the base layer in Wait, where nothing tests T.
const char* kTriggerController = R"({
  "name": "Triggers",
  "parameters": [{"name": "T", "type": "trigger"}, {"name": "Ready", "type": "bool"}],
  "layers": [
    {"name": "Base", "default": "Wait", "states": [
      {"name": "Wait", "clip": "one", "transitions": [{"to": "A", "conditions": [{"param": "Ready", "mode": "if"}]}]},
      {"name": "A", "clip": "one", "transitions": [{"to": "B", "conditions": [{"param": "T", "mode": "if"}]}]},
      {"name": "B", "clip": "one", "transitions": [{"to": "C", "conditions": [{"param": "T", "mode": "if"}]}]},
      {"name": "C", "clip": "one"}
    ]},
    {"name": "Second", "mask": "upper", "default": "X", "states": [
      {"name": "X", "clip": "one", "transitions": [{"to": "Y", "conditions": [{"param": "T", "mode": "if"}]}]},
      {"name": "Y", "clip": "one"}
    ]}
  ]
})";

// Layers are evaluated in order, so the base layer gets the trigger first and the second layer
// finds it cleared within the same update.
TEST(Anim, TriggerIsConsumedByExactlyOneTransition) {
    Controller c(ParseOrFail(kTriggerController));
    c.SetBool("Ready", true);
    c.Update(0.02f);
    ASSERT_TRUE(c.GetCurrentStateInfo(0).IsName("A"));

    c.SetTrigger("T");
    c.Update(0.02f);
    EXPECT_TRUE(c.GetCurrentStateInfo(0).IsName("B")) << "A -> B took the trigger";
    EXPECT_TRUE(c.GetCurrentStateInfo(1).IsName("X")) << "the second layer saw it already consumed";
    EXPECT_FALSE(c.GetBool("T"));
    // Further updates give B -> C several chances to fire, which would expose a trigger that was
    // consumed late or only for one frame.
    for (int i = 0; i < 5; ++i) {
        c.Update(0.02f);
    }
    EXPECT_TRUE(c.GetCurrentStateInfo(0).IsName("B")) << "B -> C needs a second trigger";

    // X also tests T, yet it loses to the base layer again, because the base layer is in a state
    // that can use the trigger.
    c.SetTrigger("T");
    c.Update(0.02f);
    EXPECT_TRUE(c.GetCurrentStateInfo(0).IsName("C"));
    EXPECT_TRUE(c.GetCurrentStateInfo(1).IsName("X"));
}

TEST(Anim, TriggerWaitsUntilATransitionCanUseItAndResetClearsIt) {
    Controller c(ParseOrFail(kTriggerController));
    c.SetTrigger("T");
    c.Update(0.02f);
    // The second layer tests T from its default state, so it takes it at once; the base layer's Wait
    // has no transition on T.
    EXPECT_TRUE(c.GetCurrentStateInfo(1).IsName("Y"));
    EXPECT_FALSE(c.GetBool("T"));

    // Y has no transitions, so starting the second layer there leaves no state that tests T while
    // the base layer is in Wait. The trigger must then survive the updates without expiring.
    Controller d(ParseOrFail(kTriggerController));
    d.Play("Y", 1);
    d.SetTrigger("T");
    for (int i = 0; i < 10; ++i) {
        d.Update(0.02f);
    }
    EXPECT_TRUE(d.GetBool("T")) << "no transition tested it yet, so it stays set";
    // The two steps need separate updates: the first leaves Wait on "Ready" alone, and the second
    // finds A able to use the trigger that has been waiting.
    d.SetBool("Ready", true);
    d.Update(0.02f);  // Wait -> A
    d.Update(0.02f);  // A -> B with the waiting trigger
    EXPECT_TRUE(d.GetCurrentStateInfo(0).IsName("B"));

    // B -> C would fire on the next update if T were still set, so remaining in B proves the
    // reset.
    d.SetTrigger("T");
    d.ResetTrigger("T");
    d.Update(0.02f);
    EXPECT_TRUE(d.GetCurrentStateInfo(0).IsName("B"));
}

// Builds a two-state controller by splicing the clip name and exit time into JSON. No default
// state is given, so the first one, S, is where it starts. The zero duration makes Next current on
// the same update that takes the transition, which lets the caller count frames exactly.
std::string ExitTimeController(const char* clip, float exitTime) {
    return std::string(R"({"name": "Exit", "layers": [{"name": "Base", "states": [
      {"name": "S", "clip": ")") +
           clip + R"(", "transitions": [{"to": "Next", "exitTime": )" + std::to_string(exitTime) +
           R"(, "duration": 0}]},
      {"name": "Next", "clip": "one"}]}]})";
}

// Exit time is in units of the clip's length, so the frame is the exit time times the length,
// divided by dt and rounded up. On the 2 s clip 0.75 means 1.5 s, or 15 steps of 0.1; on the 1 s
// clip 0.3 falls inside the second step of 0.25. An exit time of 1.5 on a loop means one and a
// half passes, not the middle of the first.
TEST(Anim, ExitTimeTransitionStartsOnTheFrameThatReachesIt) {
    struct Case {
        const char* clip;  // "one": 1 s loop, "two": 2 s loop, "once": 1 s not looping
        float exitTime;
        float dt;
        int frame;  // first update after which the controller is in "Next"
    };
    const Case cases[] = {
        {"one", 0.5f, 0.1f, 5},  {"two", 0.75f, 0.1f, 15}, {"once", 1.0f, 0.1f, 10},
        {"one", 1.5f, 0.25f, 6}, {"one", 0.3f, 0.25f, 2},  {"once", 0.9f, 0.5f, 2},
    };
    for (const Case& k : cases) {
        Controller c(ParseOrFail(ExitTimeController(k.clip, k.exitTime)));
        int reached = -1;
        // The limit of 40 updates ends the loop if Next is never entered; reached then stays -1
        // and the check reports the row.
        for (int frame = 1; frame <= 40 && reached < 0; ++frame) {
            c.Update(k.dt);
            if (c.GetCurrentStateInfo(0).IsName("Next")) {
                reached = frame;
            }
        }
        EXPECT_EQ(reached, k.frame) << k.clip << " exit " << k.exitTime << " dt " << k.dt;
    }
}

TEST(Anim, ExitTimeOnALoopingStateIsOfferedEveryPass) {
    // The condition only holds late in the second pass: the transition waits for that pass's exit point.
    const char* json = R"({"name": "Loop", "parameters": [{"name": "Go", "type": "bool"}],
      "layers": [{"name": "Base", "states": [
        {"name": "S", "clip": "one", "transitions": [{"to": "Next", "exitTime": 0.8, "duration": 0,
          "conditions": [{"param": "Go", "mode": "if"}]}]},
        {"name": "Next", "clip": "one"}]}]})";
    // Ten updates carry the 1 s clip to normalised time 1.0, past the first exit point at 0.8
    // while "Go" is still false.
    Controller c(ParseOrFail(json));
    for (int i = 0; i < 10; ++i) {
        c.Update(0.1f);
    }
    // Setting "Go" at 1.0 must not let the transition use the exit point already passed. S
    // therefore has to hold through 1.5, and the next chance is 1.8.
    c.SetBool("Go", true);
    for (int i = 0; i < 5; ++i) {
        c.Update(0.1f);
        EXPECT_TRUE(c.GetCurrentStateInfo(0).IsName("S"))
            << "normalised time " << c.GetCurrentStateInfo(0).normalizedTime;
    }
    // The count starts at 1.5, and its limit keeps a transition that never fires from hanging the
    // test.
    int frames = 0;
    while (!c.GetCurrentStateInfo(0).IsName("Next") && frames < 20) {
        c.Update(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 3) << "1.5 -> 1.8 in three updates";
}

// Records the events a controller raises, in order. The callback captures this, so the log must
// stay at the same address and outlive any update that can fire an event.
struct EventLog {
    std::vector<std::string> names;
    std::vector<AnimEvent> events;
    void Attach(Controller& c) {
        c.SetEventCallback([this](const AnimEvent& e, const AnimEventSource&) {
            names.push_back(e.name);
            events.push_back(e);
        });
    }
    // Matches by name because a clip may carry several events that all land in the same log, such
    // as "Step" and "Begin" on the looping clip.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : names) {
            n += s == name ? 1 : 0;
        }
        return n;
    }
};

const char* kEventController =
    R"({"name": "Events", "layers": [{"name": "Base", "default": "Loop", "states": [
  {"name": "Loop", "clip": "stepper"}, {"name": "Once", "clip": "oneshot"}]}]})";

// An event fires once for each time playback crosses its point, however large the step. With
// "Step" at 0.5, a single update of 2.7 s crosses 0.5, 1.5 and 2.5, giving three calls. The clip
// that does not loop stops at its end, so later updates cross nothing.
TEST(Anim, EventFiresOnceAtItsNormalisedTime) {
    struct Case {
        const char* state;
        float dt;
        int updates;
        const char* event;
        int expected;
        int firstFrame;  // update on which it first fires, -1 to skip the check
    };
    const Case cases[] = {
        {"Loop", 0.1f, 9, "Step", 1, 5},    // small steps: once, on the step reaching 0.5
        {"Loop", 0.8f, 1, "Step", 1, 1},    // one large step over it
        {"Loop", 0.1f, 30, "Step", 3, 5},   // three loops, once per loop
        {"Loop", 2.7f, 1, "Step", 3, 1},    // one step over three passes
        {"Loop", 0.1f, 25, "Begin", 3, 1},  // at 0: on entry, then at each wrap (1.0, 2.0)
        {"Once", 0.1f, 30, "Hit", 1, 5},    // a clip that does not loop fires once only
        {"Once", 3.0f, 2, "Hit", 1, 1},
    };
    for (const Case& k : cases) {
        Controller c(ParseOrFail(kEventController));
        // Play comes before the log is attached, so the event at time 0 is seen only because entry
        // events are raised by the first Update rather than by Play.
        c.Play(k.state);
        EventLog log;
        log.Attach(c);
        int first = -1;
        for (int i = 1; i <= k.updates; ++i) {
            // Comparing the count around each update finds the first one that raised this event,
            // even if it fired several times in that step.
            const int before = log.Count(k.event);
            c.Update(k.dt);
            if (first < 0 && log.Count(k.event) > before) {
                first = i;
            }
        }
        EXPECT_EQ(log.Count(k.event), k.expected) << k.state << " dt " << k.dt << " x" << k.updates;
        if (k.firstFrame > 0) {
            EXPECT_EQ(first, k.firstFrame) << k.state << " dt " << k.dt;
        }
    }
}

// One step of 0.6 s crosses both events of the clip, so this also checks that they arrive in time
// order, "Amount" before the one at 0.5.
TEST(Anim, EventCarriesItsArgument) {
    Controller c(ParseOrFail(kEventController));
    c.Play("Once");
    EventLog log;
    log.Attach(c);
    c.Update(0.6f);
    // This has to be an ASSERT, since the lines below index into the vector.
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].name, "Amount");
    EXPECT_EQ(log.events[0].argKind, AnimEventArg::Float);
    EXPECT_FLOAT_EQ(log.events[0].floatValue, 2.5f);
    EXPECT_EQ(log.events[1].argKind, AnimEventArg::String);
    EXPECT_EQ(log.events[1].stringValue, "left");
}

const char* kParamController = R"({"name": "Params", "parameters": [
  {"name": "F", "type": "float", "default": 0}, {"name": "I", "type": "int", "default": 3},
  {"name": "B", "type": "bool"}, {"name": "T", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [{"name": "S", "clip": "one"}]}]})";

// The last two arguments of SetFloat are the damping time and the time step. Each call leaves
// exp(-dt / damp) of the remaining distance, so ten steps of 0.01 s multiply up to the same
// exp(-1) as one step of 0.1 s, and both reach about 0.632.
TEST(Anim, DampedFloatApproachesItsTargetIndependentlyOfFrameRate) {
    Controller coarse(ParseOrFail(kParamController));
    Controller fine(ParseOrFail(kParamController));
    coarse.SetFloat("F", 1.0f, 0.1f, 0.1f);
    for (int i = 0; i < 10; ++i) {
        fine.SetFloat("F", 1.0f, 0.1f, 0.01f);
    }
    EXPECT_NEAR(coarse.GetFloat("F"), fine.GetFloat("F"), 1e-5f);
    EXPECT_NEAR(coarse.GetFloat("F"), 1.0f - std::exp(-1.0f), 1e-4f) << "one time constant";

    // Moving towards a target never overshoots it, and a dead character's speed settles at 0.
    Controller c(ParseOrFail(kParamController));
    c.SetFloat("F", 1.0f);
    // 120 steps of 1/60 s make 2 s, or twenty time constants, which is far below the 1e-4 limit.
    // Equality with the previous value is allowed because the value may stop changing once it has
    // settled.
    float last = 1.0f;
    for (int i = 0; i < 120; ++i) {
        c.SetFloat("F", 0.0f, 0.1f, 1.0f / 60.0f);
        ASSERT_LE(c.GetFloat("F"), last);
        ASSERT_GE(c.GetFloat("F"), 0.0f);
        last = c.GetFloat("F");
    }
    EXPECT_LT(c.GetFloat("F"), 1e-4f);

    struct Case {
        float damp;
        float dt;
        float expected;  // starting from 0 towards 2
    };
    // A damping time of zero or less jumps straight to the target, while a zero time step with
    // real damping leaves the value where it was.
    for (const Case& k : {Case{0.0f, 0.016f, 2.0f}, Case{0.1f, 0.0f, 0.0f}, Case{-1.0f, 0.1f, 2.0f}}) {
        Controller d(ParseOrFail(kParamController));
        d.SetFloat("F", 2.0f, k.damp, k.dt);
        EXPECT_FLOAT_EQ(d.GetFloat("F"), k.expected) << "damp " << k.damp << " dt " << k.dt;
    }
}

// Setters do not convert between kinds: SetBool on an int does not store 1, and SetTrigger on a
// bool does not set it. Reading an unknown name gives 0.
TEST(Anim, ParametersOfTheWrongKindOrNameAreIgnored) {
    Controller c(ParseOrFail(kParamController));
    EXPECT_EQ(c.GetInteger("I"), 3);
    c.SetBool("I", true);
    c.SetFloat("B", 1.0f);
    c.SetInteger("Missing", 4);
    c.SetTrigger("B");
    EXPECT_EQ(c.GetInteger("I"), 3);
    EXPECT_FALSE(c.GetBool("B"));
    EXPECT_EQ(c.GetFloat("Missing"), 0.0f);
    // The values are moved off their defaults first, so that Rebind has something to restore: 3
    // from the JSON for "I", and false for "B", which declares none.
    c.SetInteger("I", 9);
    c.SetBool("B", true);
    EXPECT_EQ(c.GetInteger("I"), 9);
    EXPECT_TRUE(c.GetBool("B"));
    c.Rebind();
    EXPECT_EQ(c.GetInteger("I"), 3);
    EXPECT_FALSE(c.GetBool("B"));
}

// Transitions are tried in listed order, and all conditions of one must hold. I = 2 also satisfies
// INotEqual, but IEquals comes first; I = 3 with B set fails INotEqual on its second condition and
// falls through to BIf. The row with F = 0.5 stays in S because "greater" is strict.
TEST(Anim, ConditionsCompareEachKindOfParameter) {
    const char* json = R"({"name": "Cond", "parameters": [
      {"name": "F", "type": "float"}, {"name": "I", "type": "int"}, {"name": "B", "type": "bool"}],
      "layers": [{"name": "Base", "states": [
        {"name": "S", "clip": "one", "transitions": [
          {"to": "FGreater", "conditions": [{"param": "F", "mode": "greater", "value": 0.5}]},
          {"to": "FLess", "conditions": [{"param": "F", "mode": "less", "value": -0.5}]},
          {"to": "IEquals", "conditions": [{"param": "I", "mode": "equals", "value": 2}]},
          {"to": "INotEqual", "conditions": [{"param": "I", "mode": "not-equal", "value": 0}, {"param": "B", "mode": "if-not"}]},
          {"to": "BIf", "conditions": [{"param": "B", "mode": "if"}]}]},
        {"name": "FGreater", "clip": "one"}, {"name": "FLess", "clip": "one"}, {"name": "IEquals", "clip": "one"},
        {"name": "INotEqual", "clip": "one"}, {"name": "BIf", "clip": "one"}]}]})";
    struct Case {
        float f;
        int i;
        bool b;
        const char* state;
    };
    const Case cases[] = {{0.0f, 0, false, "S"},       {0.6f, 0, false, "FGreater"},
                          {0.5f, 0, false, "S"},       {-0.6f, 0, false, "FLess"},
                          {0.0f, 2, false, "IEquals"}, {0.0f, 3, false, "INotEqual"},
                          {0.0f, 3, true, "BIf"},      {0.0f, 0, true, "BIf"}};
    for (const Case& k : cases) {
        Controller c(ParseOrFail(json));
        c.SetFloat("F", k.f);
        c.SetInteger("I", k.i);
        c.SetBool("B", k.b);
        c.Update(0.02f);
        EXPECT_TRUE(c.GetCurrentStateInfo(0).IsName(k.state))
            << "F=" << k.f << " I=" << k.i << " B=" << k.b << " got " << c.GetCurrentStateInfo(0).name;
    }
}

// Run plays at 1.5 times the "Rate" default of 2, so at 3x. With "fixedDuration" false, the
// transition duration is a fraction of the source clip rather than seconds.
const char* kQueryController =
    R"({"name": "Query", "parameters": [{"name": "Go", "type": "bool"}, {"name": "Rate", "type": "float", "default": 2}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "tag": "Calm", "clip": "one", "transitions": [
      {"to": "Run", "conditions": [{"param": "Go", "mode": "if"}], "duration": 0.5, "fixedDuration": false}]},
    {"name": "Run", "tag": "Moving", "clip": "two", "speed": 1.5, "speedParameter": "Rate"}]}]})";

// Follows one transition from before it starts until after it ends. While none is running, the
// next-state query returns an info marked as not valid.
TEST(Anim, StateQueriesReportNamesTagsTimesAndTransitions) {
    Controller c(ParseOrFail(kQueryController));
    c.Update(0.25f);
    AnimStateInfo info = c.GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsTag("Calm"));
    EXPECT_EQ(info.nameHash, ControllerAsset::Hash("Idle"));
    EXPECT_EQ(info.tagHash, ControllerAsset::Hash("Calm"));
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-5f);
    EXPECT_FALSE(c.IsInTransition(0));
    EXPECT_FALSE(c.GetNextStateInfo(0).valid);

    c.SetBool("Go", true);
    // This update only starts the transition; its 0.1 s counts neither towards the fade nor
    // towards Run's playback. If it did, the 0.4 s that follows would already complete the 0.5 s
    // duration.
    c.Update(0.1f);
    ASSERT_TRUE(c.IsInTransition(0));
    EXPECT_TRUE(c.GetNextStateInfo(0).IsName("Run"));
    EXPECT_TRUE(c.GetNextStateInfo(0).IsTag("Moving"));
    EXPECT_FLOAT_EQ(c.GetNextStateInfo(0).speed, 3.0f) << "state speed times its parameter";
    // Normalised duration 0.5 of a 1 s source: the transition lasts 0.5 s.
    c.Update(0.4f);
    EXPECT_TRUE(c.IsInTransition(0));
    c.Update(0.11f);
    EXPECT_FALSE(c.IsInTransition(0));
    info = c.GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("Run"));
    // 0.51 s at 3x on a 2 s clip.
    EXPECT_NEAR(info.normalizedTime, 0.51f * 3.0f / 2.0f, 1e-4f);

    // The controller's own speed multiplies the state's: 0.2 s at 0.5 * 3 is 0.3 s of clip, or
    // 0.15 of its 2 s length.
    c.speed = 0.5f;
    const float before = c.GetCurrentStateInfo(0).normalizedTime;
    c.Update(0.2f);
    EXPECT_NEAR(c.GetCurrentStateInfo(0).normalizedTime - before, 0.2f * 0.5f * 3.0f / 2.0f, 1e-4f);
}

// The clips pitch the bones by 10, 40 and 20 degrees on the base, upper and hand layers. Each
// layer blends over the result of those below it within its mask, so half weight on Head gives 10
// + 0.5 * (40 - 10) = 25, and LeftHand ends at 20 because the hand layer comes last. Hips lie
// outside the "upper" mask and keep the base pose.
TEST(Anim, LayerMaskLimitsWhichBonesALayerPoses) {
    const char* json = R"({"name": "Masks", "layers": [
      {"name": "Base", "states": [{"name": "S", "clip": "one"}]},
      {"name": "Upper", "mask": "upper", "states": [{"name": "S", "clip": "upper40"}]},
      {"name": "Hand", "mask": ["LeftHand"], "weight": 0, "states": [{"name": "S", "clip": "two"}]}]})";
    struct Case {
        float upperWeight;
        float handWeight;
        HumanBone bone;
        float pitch;
    };
    const Case cases[] = {
        {1.0f, 0.0f, HumanBone::Chest, 40.0f},     {1.0f, 0.0f, HumanBone::LeftUpperLeg, 10.0f},
        {1.0f, 0.0f, HumanBone::Hips, 10.0f},      {0.5f, 0.0f, HumanBone::Head, 25.0f},
        {0.5f, 0.0f, HumanBone::RightFoot, 10.0f}, {0.0f, 0.0f, HumanBone::Chest, 10.0f},
        {1.0f, 1.0f, HumanBone::LeftHand, 20.0f},  {1.0f, 1.0f, HumanBone::RightHand, 40.0f},
    };
    for (const Case& k : cases) {
        Controller c(ParseOrFail(json));
        c.SetLayerWeight(1, k.upperWeight);
        c.SetLayerWeight(2, k.handWeight);
        c.Update(0.02f);
        EXPECT_NEAR(PitchOf(c.GetPose()[k.bone]), k.pitch, 0.05f)
            << HumanoidRig::Name(k.bone) << " upper " << k.upperWeight << " hand " << k.handWeight;
    }
}

// A state with no clip contributes nothing even at layer weight 1, so Chest keeps the base pitch
// of 10. Once Busy plays, its rest pose is a real pose and replaces that with 0, while LeftFoot is
// outside the mask and stays at 10.
TEST(Anim, EmptyStateLetsTheLayerBelowShowThrough) {
    Controller c(ParseOrFail(kCurveController));
    c.Update(0.02f);
    EXPECT_NEAR(PitchOf(c.GetPose()[HumanBone::Chest]), 10.0f, 0.05f);
    c.SetBool("UpperGo", true);
    c.Update(0.02f);
    EXPECT_NEAR(PitchOf(c.GetPose()[HumanBone::Chest]), 0.0f, 0.05f) << "the busy clip holds the rest pose";
    EXPECT_NEAR(PitchOf(c.GetPose()[HumanBone::LeftFoot]), 10.0f, 0.05f);
}

// Counts the callbacks it receives. The state name is copied into a string so that it can be read
// after the call has returned.
struct CountingBehaviour : StateBehaviour {
    int enters = 0;
    int updates = 0;
    int exits = 0;
    std::string lastState;
    void OnStateEnter(Controller&, const AnimStateInfo& s, int) override {
        ++enters;
        lastState = std::string(s.name);
    }
    void OnStateUpdate(Controller&, const AnimStateInfo&, int) override { ++updates; }
    void OnStateExit(Controller&, const AnimStateInfo&, int) override { ++exits; }
};

// The default state's enter call is counted although the behaviours are added after construction,
// so it has to come from the first Update. The test keeps its own shared pointers to read the
// counters while the controller uses the same objects.
TEST(Anim, StateBehaviourHearsEnterUpdateAndExit) {
    Controller c(ParseOrFail(kQueryController));
    auto idle = std::make_shared<CountingBehaviour>();
    auto run = std::make_shared<CountingBehaviour>();
    EXPECT_TRUE(c.AddBehaviour("Idle", idle));
    EXPECT_TRUE(c.AddBehaviour("Run", run));
    EXPECT_FALSE(c.AddBehaviour("Nowhere", run));
    for (int i = 0; i < 3; ++i) {
        c.Update(0.1f);
    }
    EXPECT_EQ(idle->enters, 1);
    EXPECT_EQ(idle->updates, 3);
    EXPECT_EQ(idle->exits, 0);
    c.SetBool("Go", true);
    c.Update(0.1f);  // transition starts: Run entered
    EXPECT_EQ(run->enters, 1);
    // The transition lasts half of the 1 s source clip, so 0.6 s completes it. Run is updated
    // during the fade as well as afterwards; the lower bound leaves open whether the starting
    // update counts too.
    for (int i = 0; i < 6; ++i) {
        c.Update(0.1f);
    }
    EXPECT_EQ(idle->exits, 1) << "exit when the transition completes";
    EXPECT_EQ(run->lastState, "Run");
    EXPECT_GE(run->updates, 6);
}

// Behaviours are created while the controller is constructed, without any Update. The second entry
// uses the short form, a bare type name, and its type has no factory, so it must be passed over
// without making construction fail.
TEST(Anim, BehaviourListedInTheAssetIsCreatedByItsRegisteredType) {
    // Static storage lets the factory use these without a capture and keeps them valid for as long
    // as it stays registered.
    static int created = 0;
    static std::string argument;
    StateBehaviour::Register("TestDrink", [](const BehaviourArgs& args) {
        ++created;
        auto it = args.find("animationType");
        argument = it == args.end() ? "" : it->second;
        return std::make_unique<CountingBehaviour>();
    });
    const char* json = R"({"name": "B", "layers": [{"name": "Base", "states": [
      {"name": "S", "clip": "one", "behaviours": [{"type": "TestDrink", "args": {"animationType": "Drink"}}, "NotRegistered"]}]}]})";
    Controller c(ParseOrFail(json));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(argument, "Drink");
}

// Disabling must clear the root motion as well as stop time. A delta of 0.2 left over from the
// last active update would keep moving a character whose game code applies it every frame.
TEST(Anim, DisabledControllerHoldsItsPoseAndProducesNothing) {
    const char* json =
        R"({"name": "Off", "layers": [{"name": "Base", "states": [{"name": "S", "clip": "mover"}]}]})";
    Controller c(ParseOrFail(json));
    c.Update(0.1f);
    EXPECT_NEAR(c.DeltaPosition().z, 0.2f, 1e-4f);
    c.enabled = false;
    const float t = c.GetCurrentStateInfo(0).normalizedTime;
    c.Update(0.1f);
    EXPECT_EQ(c.DeltaPosition(), glm::vec3(0.0f));
    EXPECT_EQ(c.GetCurrentStateInfo(0).normalizedTime, t);
}

// Root motion is reported in world space, turned by the root's rotation. The clip moves along +Z,
// and a yaw of 90 degrees about +Y turns that to +X, hence the expected (2, 0, 0).
TEST(Anim, RootMotionFollowsTheRootsHeading) {
    const char* json =
        R"({"name": "Move", "layers": [{"name": "Base", "states": [{"name": "S", "clip": "mover"}]}]})";
    struct Case {
        float yawDegrees;
        glm::vec3 expected;  // 1 s at 2 m/s forward
    };
    for (const Case& k : {Case{0.0f, {0, 0, 2}}, Case{90.0f, {2, 0, 0}}, Case{180.0f, {0, 0, -2}}}) {
        Controller c(ParseOrFail(json));
        // The root pose has to be set before Update, since that is when the clip's motion is
        // turned into a world-space delta.
        c.SetRootPose(glm::vec3(0.0f), glm::angleAxis(glm::radians(k.yawDegrees), glm::vec3(0, 1, 0)));
        c.Update(1.0f);
        EXPECT_NEAR(glm::length(c.DeltaPosition() - k.expected), 0.0f, 1e-3f) << "yaw " << k.yawDegrees;
    }
}

}  // namespace
}  // namespace platform
