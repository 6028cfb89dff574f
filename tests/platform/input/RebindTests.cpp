// The player's rebinding against the game's own bindings file: rows, conflicts against the
// designers' deliberate sharing, swap, reset, the stored text of a column, the "press a key"
// capture and the per-device look tuning.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/data/DataPaths.h"
#include "platform/input/InputRebinding.h"
#include "platform/input/VirtualInput.h"
#include "tests/support/InputEvents.h"

using namespace platform;
using namespace testsupport;

namespace {

// Checks the player's rebinding from the edit to its effect in play: InputRebinding changes rows
// of the bindings loaded from input.json, and VirtualInput is fed SDL events to see which actions
// answer. The tests find a row's index by its id, edit the row with Assign, Swap or ApplyColumn,
// and hand current() to VirtualInput at construction or through SetBindings. Events take effect at
// the next BeginFrame, so the order is events, frame, reads. The last two tests use VirtualInput
// alone, for capturing a press and for look tuning.
InputBindings GameBindings() {
    InputBindings b;
    DataErrors errors;
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed load is
    // recorded here and the test goes on with whatever was loaded. The message reads errors[0]
    // only if there is one.
    EXPECT_TRUE(InputBindings::Load(std::string(ORVANE_TEST_DATA_DIR) + "/input.json", b, errors))
        << (errors.empty() ? "" : errors[0].ToString());
    return b;
}

InputRef KeyRef(const char* name) { return {InputRef::Kind::Key, InputBindings::KeyFromName(name)}; }
InputRef Pad(SDL_GameControllerButton b) { return {InputRef::Kind::PadButton, static_cast<int>(b)}; }

// A missing id fails the test but still yields index 0, which may be another action's row, so
// later mismatches in the same test can simply follow from the failed lookup.
size_t Row(const InputRebinding& r, const char* id) {
    auto row = r.FindRow(id);
    EXPECT_TRUE(row.has_value()) << id;
    return row.value_or(0);
}

// One frame with `key` held, then one with it let go; whether `button` went down in the first.
bool KeyPresses(VirtualInput& in, const char* key, const char* button) {
    in.HandleEvent(Key(key, true));
    in.BeginFrame(0.016f);
    const bool down = in.GetButtonDown(button);
    // The release frame leaves the key up, so another call with the same key starts from a fresh
    // press. Without it that call would find the key still held and see no down edge.
    in.HandleEvent(Key(key, false));
    in.BeginFrame(0.016f);
    return down;
}

}  // namespace

TEST(Rebinding, RowsCoverEveryButtonAndDirectionAndJoinDeliberatePairs) {
    const InputBindings defaults = GameBindings();
    InputRebinding r(defaults);
    for (const ButtonBinding& b : defaults.buttons) {
        const auto& rows = r.rows();
        // The search looks through a row's actions and not at its id, because a joined action such
        // as Roll sits in Jump's row and has none of its own.
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&](const InputRebinding::Row& row) {
                                    return std::find(row.actions.begin(), row.actions.end(), b.name) !=
                                           row.actions.end();
                                }))
            << b.name << " has a row";
    }
    const auto& jump = r.rows()[Row(r, "Jump")];
    // The extra parentheses keep the preprocessor from splitting the braced list into two macro
    // arguments at its comma.
    EXPECT_EQ(jump.actions, (std::vector<std::string>{"Jump", "Roll"})) << "same keys and pad on purpose";
    EXPECT_EQ(jump.label, "Jump / Roll");
    EXPECT_FALSE(r.FindRow("Roll")) << "Roll is rebound with Jump";
    // An axis has separate rows for its two directions, with the axis name plus + or - as the id,
    // so the keys for walking back do not show up here.
    EXPECT_EQ(r.BoundText(Row(r, "Vertical+"), BindColumn::KeyboardMouse), "W, Up");
    EXPECT_EQ(r.BoundText(Row(r, "Fire1"), BindColumn::KeyboardMouse), "Left Ctrl, Mouse left");
    EXPECT_EQ(r.BoundText(Row(r, "Fire1"), BindColumn::Gamepad), "Pad right trigger");
    EXPECT_EQ(r.BoundText(Row(r, "Taunt"), BindColumn::Gamepad), "(none)");
}

TEST(Rebinding, AReboundKeyDrivesItsActionAndTheOldKeyNoLonger) {
    InputRebinding r(GameBindings());
    const size_t reload = Row(r, "Reload");
    // Assign replaces what the column held instead of adding to it: K goes in and R comes out,
    // which the two presses below check.
    ASSERT_TRUE(r.Assign(reload, KeyRef("K")));
    VirtualInput in(r.current());
    EXPECT_TRUE(KeyPresses(in, "K", "Reload"));
    EXPECT_FALSE(KeyPresses(in, "R", "Reload")) << "R was Reload's, and is nobody's now";

    // Both actions of a joined row follow, and an axis direction keeps its other side and its push.
    ASSERT_TRUE(r.Assign(Row(r, "Jump"), KeyRef("J")));
    ASSERT_TRUE(r.Assign(Row(r, "Vertical+"), KeyRef("I")));
    // The input was built before these two edits, so it is given the edited bindings before the
    // next events arrive.
    in.SetBindings(r.current());
    in.HandleEvent(Key("J", true));
    in.HandleEvent(Key("I", true));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButtonDown("Roll"));
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), 0.9f) << "walking forward keeps the 0.9 of W";
    in.HandleEvent(Key("J", false));
    in.HandleEvent(Key("I", false));
    in.HandleEvent(Key("W", true));
    in.BeginFrame(0.016f);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.0f) << "W no longer walks";
    in.HandleEvent(Key("W", false));
    in.HandleEvent(Key("S", true));
    in.BeginFrame(0.016f);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), -1.0f) << "back is untouched";
}

TEST(Rebinding, ConflictsNameTheHolderUnlessTheDefaultsShareOnPurpose) {
    InputRebinding r(GameBindings());
    const size_t reload = Row(r, "Reload"), interact = Row(r, "Interact"), crouch = Row(r, "Crouch");
    const size_t cancel = Row(r, "Cancel"), climb = Row(r, "Climb");
    struct Case {
        size_t row;
        InputRef input;
        std::vector<size_t> holders;
        const char* why;
    };
    const Case cases[] = {
        {reload, KeyRef("F"), {interact}, "F is Interact's"},
        {reload, KeyRef("K"), {}, "K is free"},
        {reload, KeyRef("R"), {}, "its own key"},
        {crouch, Pad(SDL_CONTROLLER_BUTTON_B), {}, "B crouches and cancels by design"},
        {reload, Pad(SDL_CONTROLLER_BUTTON_B), {crouch, cancel}, "but is not Reload's to share"},
        {interact, Pad(SDL_CONTROLLER_BUTTON_Y), {}, "Y climbs and interacts by design"},
        {reload, Pad(SDL_CONTROLLER_BUTTON_Y), {climb, interact}, "Y for Reload collides with both"},
    };
    for (const Case& c : cases) {
        std::vector<size_t> got = r.Conflicts(c.row, c.input);
        std::vector<size_t> want = c.holders;
        // Both lists are sorted so that the test does not depend on the order in which Conflicts
        // names the holders.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.why;
    }
}

TEST(Rebinding, SwapGivesTheHolderTheOldBindingAndResetRestoresTheFile) {
    const InputBindings defaults = GameBindings();
    InputRebinding r(defaults);
    const size_t reload = Row(r, "Reload"), interact = Row(r, "Interact");
    ASSERT_EQ(r.Conflicts(reload, KeyRef("F")), std::vector<size_t>{interact});
    // The holders passed in are the ones Conflicts just named. Reload had R and Interact had F, so
    // the two trade keys.
    ASSERT_TRUE(r.Swap(reload, KeyRef("F"), {interact}));
    EXPECT_EQ(r.BoundText(reload, BindColumn::KeyboardMouse), "F");
    EXPECT_EQ(r.BoundText(interact, BindColumn::KeyboardMouse), "R");
    EXPECT_TRUE(r.Conflicts(reload, KeyRef("F")).empty()) << "resolved";
    EXPECT_EQ(r.BoundText(reload, BindColumn::Gamepad), "Pad X") << "the pad column is left alone";
    // A swap hands on nothing a third action holds too: Zoom shares the right mouse button with Aim.
    const size_t zoom = Row(r, "Zoom"), aim = Row(r, "Fire2");
    // Zoom gives up Z and the right mouse button to take T. The button is Fire2's as well, so
    // Taunt receives Z alone and Fire2 keeps both of its inputs.
    ASSERT_TRUE(r.Swap(zoom, KeyRef("T"), {Row(r, "Taunt")}));
    EXPECT_EQ(r.BoundText(Row(r, "Taunt"), BindColumn::KeyboardMouse), "Z");
    EXPECT_EQ(r.BoundText(aim, BindColumn::KeyboardMouse), "Left Alt, Mouse right");
    EXPECT_TRUE(r.Conflicts(aim, InputRef{InputRef::Kind::MouseButton, SDL_BUTTON_RIGHT}).empty());
    VirtualInput in(r.current());
    EXPECT_TRUE(KeyPresses(in, "F", "Reload"));
    EXPECT_TRUE(KeyPresses(in, "R", "Interact"));
    EXPECT_FALSE(KeyPresses(in, "F", "Interact"));

    // Two holders that shared the input on purpose share the old binding instead; Reload's X is
    // Use's too, and they take it all the same rather than be left without a button.
    const size_t climb = Row(r, "Climb");
    // The swaps above touched the keyboard and mouse column, so Reload still has Pad X to hand on
    // here.
    ASSERT_EQ(r.Conflicts(reload, Pad(SDL_CONTROLLER_BUTTON_Y)).size(), 2u);
    ASSERT_TRUE(r.Swap(reload, Pad(SDL_CONTROLLER_BUTTON_Y), {climb, interact}));
    EXPECT_EQ(r.BoundText(reload, BindColumn::Gamepad), "Pad Y");
    EXPECT_EQ(r.BoundText(climb, BindColumn::Gamepad), "Pad X");
    EXPECT_EQ(r.BoundText(interact, BindColumn::Gamepad), "Pad X");

    // Fire1's pad input is a trigger axis by default, and this puts a plain button in its place.
    // The reset then has to bring the axis back and also remove the button, as the last checks
    // confirm.
    ASSERT_TRUE(r.Assign(Row(r, "Fire1"), Pad(SDL_CONTROLLER_BUTTON_A)));
    ASSERT_TRUE(r.Assign(Row(r, "Horizontal-"), KeyRef("J")));
    r.ResetAll();
    for (size_t i = 0; i < r.rows().size(); ++i)
        for (BindColumn c : {BindColumn::KeyboardMouse, BindColumn::Gamepad})
            EXPECT_TRUE(r.IsDefault(i, c)) << i;
    in.SetBindings(r.current());
    EXPECT_TRUE(KeyPresses(in, "R", "Reload"));
    EXPECT_TRUE(KeyPresses(in, "F", "Interact"));
    const ButtonBinding* fire = r.current().FindButton("Fire1");
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->padAxes.size(), 1u);
    // The threshold does not appear in the display text or the stored text, so a reset that lost
    // it would go unnoticed unless the binding itself is compared with the untouched defaults.
    EXPECT_EQ(fire->padAxes[0].threshold, defaults.FindButton("Fire1")->padAxes[0].threshold);
    EXPECT_TRUE(fire->padButtons.empty());
}

TEST(Rebinding, StoredColumnTextRoundTripsAndBadTextChangesNothing) {
    InputRebinding r(GameBindings());
    const size_t fire = Row(r, "Fire1");
    ASSERT_TRUE(r.Assign(fire, InputRef{InputRef::Kind::MouseButton, SDL_BUTTON_X1}));
    const std::string keys = r.EncodeColumn(fire, BindColumn::KeyboardMouse);
    EXPECT_EQ(keys, "mouse:x1");
    EXPECT_EQ(r.EncodeColumn(fire, BindColumn::Gamepad), "padaxis:righttrigger");

    // Both objects are built from the same file, so row indices found in one are used for the
    // other.
    InputRebinding fresh(GameBindings());
    std::string why;
    ASSERT_TRUE(fresh.ApplyColumn(fire, BindColumn::KeyboardMouse, "key:Left Ctrl,mouse:x1", why)) << why;
    EXPECT_EQ(fresh.BoundText(fire, BindColumn::KeyboardMouse), "Left Ctrl, Mouse x1");
    ASSERT_TRUE(fresh.ApplyColumn(fire, BindColumn::Gamepad, "", why)) << "a column may be emptied";
    EXPECT_EQ(fresh.BoundText(fire, BindColumn::Gamepad), "(none)");

    const struct {
        size_t row;
        BindColumn column;
        const char* text;
    } bad[] = {
        {fire, BindColumn::KeyboardMouse, "key:NoSuchKey"},
        {fire, BindColumn::KeyboardMouse, "pad:a"},                            // the other column's input
        {fire, BindColumn::KeyboardMouse, "Space"},                            // no kind
        {Row(fresh, "Horizontal+"), BindColumn::KeyboardMouse, "mouse:left"},  // a mouse button cannot walk
        {fire, BindColumn::Gamepad, "padaxis:sideways"},
    };
    for (const auto& b : bad) {
        // The column is encoded before and after the attempt, so a rejected text that had already
        // altered part of the binding would show up.
        const std::string before = fresh.EncodeColumn(b.row, b.column);
        // Cleared for each case, or a message left by the previous one would satisfy the check
        // that a reason was given.
        why.clear();
        EXPECT_FALSE(fresh.ApplyColumn(b.row, b.column, b.text, why)) << b.text;
        EXPECT_FALSE(why.empty()) << b.text;
        EXPECT_EQ(fresh.EncodeColumn(b.row, b.column), before) << b.text;
    }
}

TEST(Rebinding, CaptureTakesTheNextFreshPressAndKeepsItFromTheGame) {
    VirtualInput in(GameBindings());
    in.HandleEvent(Key("Return", true));  // the Enter that opened the capture is still down
    // This frame makes Enter count as held before the capture begins, so the capture has an old
    // press to ignore.
    in.BeginFrame(0.016f);
    in.BeginCapture();
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.TakeCaptured()) << "a key held since before the capture is not a choice";
    in.HandleEvent(Key("Return", false));
    // R is Reload's default key, which makes it a good choice here: if the capture let the press
    // through, Reload would fire.
    in.HandleEvent(Key("R", true));
    in.BeginFrame(0.016f);
    const auto got = in.TakeCaptured();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, KeyRef("R"));
    EXPECT_FALSE(in.capturing());
    EXPECT_FALSE(in.GetButton("Reload")) << "the chosen key does not reload";
    EXPECT_FALSE(in.TakeCaptured()) << "taken once";
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetButtonDown("Reload")) << "nor later while it stays held";
    // The captured key stays hidden from the game until it is let go, so this release has to come
    // before R can reload again.
    in.HandleEvent(Key("R", false));
    in.BeginFrame(0.016f);
    EXPECT_TRUE(KeyPresses(in, "R", "Reload")) << "a new press is the game's again";

    in.BeginCapture();
    in.BeginFrame(0.016f);
    // A trigger reports a position and not a press, so the capture has to accept an axis that
    // moves from rest to 0.9 as the player's choice.
    in.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f));
    in.BeginFrame(0.016f);
    const auto trigger = in.TakeCaptured();
    ASSERT_TRUE(trigger);
    EXPECT_EQ(*trigger, (InputRef{InputRef::Kind::PadAxis, SDL_CONTROLLER_AXIS_TRIGGERLEFT}));
    EXPECT_EQ(trigger->DisplayName(), "Pad left trigger");
}

TEST(LookTuning, InvertAndScaleApplyOnlyToTheirDevice) {
    VirtualInput in(GameBindings());
    in.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_RIGHTY, 1.0f));
    in.HandleEvent(MouseMotion(0, -10));
    in.BeginFrame(0.01f);
    const float padOnly = 150 * 0.01f;  // the pad's look rate per second, past the dead zone, for 0.01 s
    // The pad gives 150 * 0.01 = 1.5 downwards, while 10 units of mouse travel at 0.1 each give
    // 1.0 upwards. The larger one is used and they are not added, which would give -0.5.
    EXPECT_NEAR(in.GetAxis("Mouse Y"), -padOnly, 1e-4f) << "the stick wins over a small mouse move";
    in.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_RIGHTY, 0.0f));

    in.SetAxisTuning("Mouse Y", InputDevice::Mouse, 2.0f, true);
    // Mouse travel counts for one frame, so it is sent again. Untuned it would read +1.0; scaled
    // by 2 and inverted it reads -2.0.
    in.HandleEvent(MouseMotion(0, -10));
    in.BeginFrame(0.01f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2.0f) << "the mouse's look up becomes down, twice as far";
    in.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_RIGHTY, 1.0f));
    in.BeginFrame(0.01f);
    // If the mouse's tuning reached the pad as well, -1.5 would be doubled and inverted to +3.0.
    EXPECT_NEAR(in.GetAxis("Mouse Y"), -padOnly, 1e-4f) << "the pad keeps its own way";
    in.HandleEvent(PadAxis(0, SDL_CONTROLLER_AXIS_RIGHTY, 0.0f));
    in.HandleEvent(MouseMotion(5, 0));
    in.BeginFrame(0.01f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.5f) << "the other axis is untouched";

    // Handing the input its own bindings changes no key, so a different reading afterwards could
    // come only from lost tuning.
    in.SetBindings(in.bindings());
    in.HandleEvent(MouseMotion(0, -10));
    in.BeginFrame(0.01f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2.0f) << "a rebinding keeps the tuning";
}
