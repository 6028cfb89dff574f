// The bindings file: the game's own data/input.json binds every name the game reads, and a broken
// file is refused with its path, the place in it and what was expected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputBindings.h"

using namespace platform;

TEST(InputBindings, TheGamesFileBindsEveryNameTheGameReads) {
    InputBindings b;
    DataErrors errors;
    const std::string path = std::string(ORVANE_TEST_DATA_DIR) + "/input.json";
    // The message is evaluated only when the check fails, so errors[0] is not touched on the empty
    // list of a good load.
    ASSERT_TRUE(InputBindings::Load(path, b, errors)) << errors[0].ToString();
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
        EXPECT_NE(b.FindAxis(axis), nullptr) << axis;
    // Each name must exist and have a key or a mouse button; a binding to the gamepad alone would
    // fail.
    for (const char* button :
         {"Fire1",          "Fire2",      "Jump",  "Sprint",   "Crouch",         "Roll",   "Reload",
          "Switch",         "Melee",      "Taunt", "Health",   "Zoom",           "Cancel", "Submit",
          "ToggleMovement", "NextWeapon", "Climb", "Interact", "ShoulderChange", "Grenade"}) {
        const ButtonBinding* bb = b.FindButton(button);
        // An ASSERT, since the pointer is dereferenced next.
        ASSERT_NE(bb, nullptr) << button;
        EXPECT_FALSE(bb->keys.empty() && bb->mouse.empty()) << button << " has no desktop binding";
    }
}

struct BadCase {
    const char* json;
    const char* error;  // the whole message, after the file name
};

TEST(InputBindings, BrokenFilesAreRefusedWithThePlaceAndWhatWasExpected) {
    // Each text holds a single fault, so a second error would mean that one fault is reported
    // twice. A missing field is named by the pointer it would have had, as in /buttons/0/name, and
    // a duplicate by its second entry. Where either of two keys would do, as in an empty keys
    // entry, the pointer stays on the entry itself. Two range cases try the excluded end: 0 for a
    // threshold in (0, 1] and 0 for a sensitivity > 0.
    const std::vector<BadCase> cases = {
        {R"([])", "/: expected an object, got []"},
        {R"({"axis": []})", "/axis: unknown field 'axis'"},
        {R"({"buttons": {}})", "/buttons: expected a list, got {}"},
        {R"({"buttons": [{"keys": ["W"]}]})", "/buttons/0/name: missing required field 'name'"},
        {R"({"buttons": [{"name": "Jump"}, {"name": "Jump"}]})", "/buttons/1/name: 'Jump' is defined twice"},
        {R"({"buttons": [{"name": "Jump", "keys": ["Spacebar"]}]})",
         "/buttons/0/keys/0: expected an SDL key name such as \"W\", \"Space\" or \"Left Shift\", got "
         "\"Spacebar\""},
        {R"({"buttons": [{"name": "Jump", "keys": [32]}]})",
         "/buttons/0/keys/0: expected an SDL key name such as \"W\", \"Space\" or \"Left Shift\", got 32"},
        {R"({"buttons": [{"name": "Fire1", "mouse": ["thumb"]}]})",
         "/buttons/0/mouse/0: expected one of \"left\", \"middle\", \"right\", \"x1\", \"x2\", got "
         "\"thumb\""},
        {R"({"buttons": [{"name": "Fire1", "gamepadAxes": [{"axis": "righttrigger", "threshold": 0}]}]})",
         "/buttons/0/gamepadAxes/0/threshold: expected a number in (0, 1], got 0"},
        {R"({"buttons": [{"name": "Fire1", "gamepad": ["triangle"]}]})",
         "/buttons/0/gamepad/0: expected a gamepad button (a, b, x, y, back, start, leftstick, rightstick, "
         "leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright), got \"triangle\""},
        {R"({"axes": [{"name": "H", "sensitivity": 0}]})",
         "/axes/0/sensitivity: expected a number > 0, got 0"},
        {R"({"axes": [{"name": "H", "gravity": "fast"}]})",
         "/axes/0/gravity: expected a number >= 0, got \"fast\""},
        {R"({"axes": [{"name": "H", "snap": 1}]})", "/axes/0/snap: expected true or false, got 1"},
        {R"({"axes": [{"name": "H", "keys": [{}]}]})",
         "/axes/0/keys/0: expected \"positive\" or \"negative\""},
        {R"({"axes": [{"name": "H", "keys": [{"positive": "D", "negativ": "A"}]}]})",
         "/axes/0/keys/0/negativ: unknown field 'negativ'"},
        {R"({"axes": [{"name": "H", "gamepad": [{"axis": "leftx", "deadZone": 1}]}]})",
         "/axes/0/gamepad/0/deadZone: expected a number in [0, 0.95], got 1"},
        {R"({"axes": [{"name": "H", "gamepad": [{"axis": "leftz"}]}]})",
         "/axes/0/gamepad/0/axis: expected a gamepad axis (leftx, lefty, rightx, righty, lefttrigger, "
         "righttrigger), got \"leftz\""},
        {R"({"axes": [{"name": "M", "mouse": [{"axis": "z"}]}]})",
         "/axes/0/mouse/0/axis: expected one of \"x\", \"y\", \"wheel\", got \"z\""},
        {R"({"axes": [{"name": "M", "mouse": [{"sensitivity": 1}]}]})",
         "/axes/0/mouse/0: expected \"axis\": \"x\", \"y\" or \"wheel\""},
    };
    for (const auto& c : cases) {
        InputBindings b;
        DataErrors errors;
        EXPECT_FALSE(InputBindings::Parse(c.json, "data/input.json", b, errors)) << c.json;
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_EQ(errors[0].ToString(), std::string("data/input.json: ") + c.error) << c.json;
    }
}

TEST(InputBindings, EveryProblemIsReportedNotJustTheFirst) {
    InputBindings b;
    DataErrors errors;
    // Three faults in three separate entries: an unknown key, an unknown mouse button and an empty
    // axis name. Reading goes on past each of them.
    EXPECT_FALSE(InputBindings::Parse(
        R"({"buttons": [{"name": "A", "keys": ["Nope"]}, {"name": "B", "mouse": ["Nope"]}], "axes": [{"name": ""}]})",
        "data/input.json", b, errors));
    std::vector<std::string> pointers;
    for (const auto& e : errors) pointers.push_back(e.pointer);
    // The axis comes first although the text puts the buttons first, so errors don't follow the
    // order of the text. Comparing the whole list fixes both their order and their number.
    EXPECT_EQ(pointers,
              (std::vector<std::string>{"/axes/0/name", "/buttons/0/keys/0", "/buttons/1/mouse/0"}));
}

TEST(InputBindings, UnreadableFilesNameTheirPath) {
    InputBindings b;
    DataErrors errors;
    // A file that can't be opened has no place inside it to name, so the pointer is the root.
    EXPECT_FALSE(InputBindings::Load("/nonexistent/input.json", b, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "/nonexistent/input.json: /: cannot open the input bindings file");
    // Emptied so that the count below is of the parse error alone, not of the one left by Load.
    errors.clear();
    EXPECT_FALSE(InputBindings::Parse(R"({"axes": [)", "data/input.json", b, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "data/input.json");
    EXPECT_NE(errors[0].message.find("not valid JSON"), std::string::npos);
    EXPECT_NE(errors[0].message.find("unexpected end of input"), std::string::npos) << errors[0].message;
}

// Hostile text ends in one error, never in a crash or an exception.
TEST(InputBindings, HostileTextIsRefusedWithLineAndColumn) {
    const std::vector<std::string> texts = {std::string(30000, '[') + std::string(30000, ']'),
                                            R"({"axes": [{"name": "H", "gravity": 1e100000}]})",
                                            R"({"axes": [{"name": "H", "gravity": -1e999}]})",
                                            R"({"axes": [{"na)"};
    for (const std::string& text : texts) {
        InputBindings b;
        DataErrors errors;
        EXPECT_FALSE(InputBindings::Parse(text, "data/input.json", b, errors)) << text.substr(0, 40);
        ASSERT_EQ(errors.size(), 1u) << text.substr(0, 40);
        // rfind with position 0 can match at the start alone, so this checks the prefix; the
        // column and reason differ by text.
        EXPECT_EQ(errors[0].message.rfind("not valid JSON at line 1, column ", 0), 0u) << errors[0].message;
    }
    InputBindings b;
    DataErrors errors;
    // 1e39 is valid JSON and fits a double, but is beyond the largest float, about 3.4e38. The
    // parser lets it through, so the refusal has to come from reading the gravity field. The
    // message is left unchecked.
    EXPECT_FALSE(
        InputBindings::Parse(R"({"axes": [{"name": "H", "gravity": 1e39}]})", "data/input.json", b, errors));
}
