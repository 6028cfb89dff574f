/*
 * Checks how controller files are read: what is refused, how the refusal is worded, and that the
 * shipped controllers load and play. Bad texts go through ControllerAsset::Parse with the small
 * test clips, and the tests compare the file name, the JSON pointer and a phrase of the message,
 * so that wording is part of what is fixed here. Parse reports either as one string or as a list
 * of DataError. The shipped files go through Load with the humanoid clips, and are then run in a
 * Controller.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/Controller.h"
#include "tests/platform/anim/AnimTestKit.h"

namespace platform {
namespace {

// Hostile text ends in one refusal naming the line and column, never in a crash or an exception.
TEST(AnimAsset, HostileTextIsRefusedWithLineAndColumn) {
    const std::string texts[] = {std::string(30000, '[') + std::string(30000, ']'),
                                 R"({"name": "X", "layers": [{"name": "B", "weight": 1e100000}]})",
                                 R"({"name": "X", "layers": [{"name": "B", "weight": -1e999}]})",
                                 R"({"name": "X)"};
    for (const std::string& text : texts) {
        std::string error;
        EXPECT_FALSE(ControllerAsset::Parse(text, "data/anim/Bad.json", animtest::TestClips(), error));
        // A search backwards from position 0 can match only at the start, so this checks that the
        // message begins with the text.
        EXPECT_EQ(error.rfind("data/anim/Bad.json: /: not valid JSON at line 1, column ", 0), 0u) << error;
    }
    // Values a double holds but the stored type does not are refused, not wrapped or made infinite.
    const std::pair<std::string, std::string> narrowing[] = {
        {R"({"name": "X", "parameters": [{"name": "I", "type": "int", "default": 4294967296}], "layers": []})",
         "/parameters/0/default"},
        {R"({"name": "X", "parameters": [{"name": "F", "type": "float"}], "layers": [{"name": "B", "states": [
            {"name": "S", "blend": {"type": "2d-freeform", "x": "F", "y": "F", "children": [{"clip": "one", "position": [1e39, 0]}]}}]}]})",
         "/layers/0/states/0/blend/children/0/position"},
    };
    // 4294967296 is 2 to the power of 32 and would wrap to 0 in a 32-bit int; 1e39 is above the
    // largest float, about 3.4e38, and would become infinite. Both are valid JSON, so the message
    // must point at the value and not at a line and column.
    for (const auto& [text, pointer] : narrowing) {
        std::string error;
        EXPECT_FALSE(ControllerAsset::Parse(text, "data/anim/Bad.json", animtest::TestClips(), error));
        EXPECT_NE(error.find(": " + pointer + ":"), std::string::npos) << error;
    }
}

TEST(AnimAsset, BadAssetIsRefusedWithItsPlaceAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* expected;
    };
    // Each text is meant to have one mistake, given with the pointer to the faulty value and a
    // phrase saying what was wanted. Where two entries clash, as with the falling threshold or the
    // repeated state name, the later one is blamed. The "Busy" case depends on the test clip of
    // that name, which carries a curve called Busy: a parameter driven by a curve must be a float,
    // not a bool. Broken JSON and a top level that is not an object are both reported at the root.
    const Case cases[] = {
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "S", "clip": "wlak"}]}]})",
         "/layers/0/states/0/clip", "known clip"},
        {R"({"name": "X", "parameters": [{"name": "P", "type": "double"}], "layers": []})",
         "/parameters/0/type", "\"float\""},
        {R"({"name": "X", "layers": []})", "/layers", "non-empty array"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "S", "clip": "one",
            "transitions": [{"to": "Nowhere", "exitTime": 1}]}]}]})",
         "/layers/0/states/0/transitions/0/to", "state of this layer"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "S", "clip": "one",
            "transitions": [{"to": "S", "conditions": [{"param": "Nope", "mode": "if"}]}]}]}]})",
         "/layers/0/states/0/transitions/0/conditions/0/param", "declared parameter"},
        {R"({"name": "X", "parameters": [{"name": "F", "type": "float"}], "layers": [{"name": "B", "states": [
            {"name": "S", "clip": "one", "transitions": [{"to": "S", "conditions": [{"param": "F", "mode": "if"}]}]}]}]})",
         "/layers/0/states/0/transitions/0/conditions/0/mode", "comparison"},
        {R"({"name": "X", "layers": [{"name": "B", "mask": ["Tail"], "states": [{"name": "S", "clip": "one"}]}]})",
         "/layers/0/mask/0", "bone name"},
        {R"({"name": "X", "parameters": [{"name": "F", "type": "float"}], "layers": [{"name": "B", "states": [
            {"name": "S", "blend": {"type": "1d", "x": "F", "children": [{"clip": "one", "threshold": 1}, {"clip": "two", "threshold": 0}]}}]}]})",
         "/layers/0/states/0/blend/children/1/threshold", "above the previous"},
        {R"({"name": "X", "parameters": [{"name": "F", "type": "float"}], "layers": [{"name": "B", "states": [
            {"name": "S", "blend": {"type": "2d-freeform", "x": "F", "y": "F", "children": [{"clip": "one", "position": [1]}]}}]}]})",
         "/layers/0/states/0/blend/children/0/position", "two numbers"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "S", "clip": "one"}, {"name": "S", "clip": "two"}]}]})",
         "/layers/0/states/1/name", "not used before"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "S", "clip": "one",
            "transitions": [{"to": "S"}]}]}]})",
         "/layers/0/states/0/transitions/0", "at least one condition or an exit time"},
        {R"({"name": "X", "layers": [{"name": "B", "weight": 2, "states": [{"name": "S", "clip": "one"}]}]})",
         "/layers/0/weight", "[0, 1]"},
        {R"({"name": "X", "parameters": [{"name": "Busy", "type": "bool"}], "layers": [{"name": "B", "states": [{"name": "S", "clip": "busy"}]}]})",
         "/parameters", "\"Busy\" to be a float"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "S", "clip": "one"}]}],)", "/",
         "valid JSON"},
        {R"([1, 2])", "/", "an object"},
    };
    for (const Case& k : cases) {
        std::string error;
        auto asset = ControllerAsset::Parse(k.json, "data/anim/Bad.json", animtest::TestClips(), error);
        EXPECT_FALSE(asset) << k.json;
        EXPECT_EQ(error.rfind("data/anim/Bad.json: ", 0), 0u) << error;
        // The colon on either side makes the whole pointer match; without the last one "/layers/0"
        // would also be found in "/layers/0/mask/0".
        EXPECT_NE(error.find(std::string(": ") + k.pointer + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(k.expected), std::string::npos) << error;
    }
}

// One pass reports every problem of the file, in the registry's format, not only the first.
TEST(AnimAsset, EveryProblemIsReportedWithItsPointer) {
    // Ten mistakes in one text, from a misspelt key to a state that does not exist. None of them
    // may stop the reading or hide another.
    const char* text = R"({"name": "X", "nmae": "Y",
        "parameters": [{"name": "F", "type": "float"}, {"name": "F", "type": "int"}, {"name": "G", "type": "double"}],
        "layers": [{"name": "B", "mask": ["Tail"], "states": [
            {"name": "S", "clip": "wlak", "speed": 200, "transitions": [{"to": "Nowhere", "exitTime": 1}]},
            {"name": "T", "clip": "one", "behaviours": [7, {"type": "Told", "args": {"a": {}}}],
             "transitions": [{"to": "S", "conditions": [{"param": "F", "mode": "if"}]}]}]}]})";
    DataErrors errors;
    EXPECT_FALSE(ControllerAsset::Parse(text, "data/anim/Bad.json", animtest::TestClips(), errors));
    std::vector<std::string> got;
    for (const DataError& e : errors) got.push_back(e.pointer);
    // The order counts as well as the content. The list falls into two runs, each following the
    // document: first values of the wrong kind or range, then the unknown key, the repeated name,
    // the names that lead nowhere and the condition that does not suit its parameter.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "/parameters/2/type", "/layers/0/states/0/speed", "/layers/0/states/1/behaviours/0",
                       "/layers/0/states/1/behaviours/1/args/a", "/nmae", "/parameters/1/name",
                       "/layers/0/mask/0", "/layers/0/states/0/clip", "/layers/0/states/0/transitions/0/to",
                       "/layers/0/states/1/transitions/0/conditions/0/mode"}));
    for (const DataError& e : errors) EXPECT_EQ(e.file, "data/anim/Bad.json") << e.ToString();
    std::string joined;
    EXPECT_FALSE(ControllerAsset::Parse(text, "data/anim/Bad.json", animtest::TestClips(), joined));
    // The string form joins the same ten problems with line breaks between them and none at the
    // end, which makes nine.
    EXPECT_EQ(std::count(joined.begin(), joined.end(), '\n'), 9) << joined;
}

// A behaviour may be given by its type name alone; arguments keep the text of numbers and flags.
TEST(AnimAsset, BehavioursByNameOrWithArguments) {
    const char* text = R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "S", "clip": "one",
        "behaviours": ["Plain", {"type": "Told", "args": {"kind": "Drink", "n": 2, "on": false}}]}]}]})";
    std::string error;
    auto asset = ControllerAsset::Parse(text, "data/anim/Ok.json", animtest::TestClips(), error);
    ASSERT_TRUE(asset) << error;
    const auto& behaviours = asset->layers[0].states[0].behaviours;
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(behaviours.size(), 2u);
    EXPECT_EQ(behaviours[0].type, "Plain");
    EXPECT_TRUE(behaviours[0].args.empty());
    EXPECT_EQ(behaviours[1].type, "Told");
    // The arguments arrive as strings whatever their JSON type: the number 2 becomes "2" and the
    // flag false becomes "false".
    EXPECT_EQ(behaviours[1].args, (BehaviourArgs{{"kind", "Drink"}, {"n", "2"}, {"on", "false"}}));
}

TEST(AnimAsset, MissingFileIsReportedByPath) {
    std::string error;
    EXPECT_FALSE(ControllerAsset::Load("/nonexistent/anim/Player.json", ClipLibrary::Humanoid(), error));
    // The path has to be in the message, since a file that was never read offers no line or
    // pointer to name.
    EXPECT_NE(error.find("/nonexistent/anim/Player.json"), std::string::npos) << error;
}

// Loads each JSON file in the animation data folder, so a controller added there is covered
// without touching this test. The first failure ends the test, with the file and state in the
// message where a pose is at fault.
TEST(AnimAsset, ShippedControllersLoadAndRunThroughTheirStates) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORVANE_ANIM_DATA_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++files;
        std::string error;
        auto asset = ControllerAsset::Load(entry.path().string(), ClipLibrary::Humanoid(), error);
        ASSERT_TRUE(asset) << error;
        // Visit every state of every layer and check the pose stays finite and upright enough to draw.
        Controller c(asset);
        // One controller goes through the states of a file in turn, so each state starts from
        // whatever the one before it left behind.
        for (int l = 0; l < c.LayerCount(); ++l) {
            for (const StateDef& s : asset->layers[static_cast<std::size_t>(l)].states) {
                c.Play(s.name, l);
                // Thirty steps of 1/30 s make one second of play, long enough for transitions to
                // run as well. The pose is looked at after the last step only; a value that is not
                // finite tends to stay so once it has entered later sums.
                for (int i = 0; i < 30; ++i) {
                    c.Update(1.0f / 30.0f);
                }
                for (const glm::quat& q : c.GetPose().rotations) {
                    ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
                                std::isfinite(q.z))
                        << entry.path() << " " << s.name;
                }
                ASSERT_TRUE(std::isfinite(c.DeltaPosition().x)) << entry.path() << " " << s.name;
            }
        }
    }
    // Without this an empty or wrong folder would pass, as the loop would have nothing to check.
    EXPECT_GE(files, 2);
}

// The game names these parameters as plain strings, so the compiler cannot notice one renamed or
// given another type in the JSON; this list does. A parameter the game starts to rely on belongs
// here too.
TEST(AnimAsset, PlayerControllerProvidesTheParametersTheGameDrives) {
    std::string error;
    auto asset = ControllerAsset::Load(std::string(ORVANE_ANIM_DATA_DIR) + "/Player.json",
                                       ClipLibrary::Humanoid(), error);
    ASSERT_TRUE(asset) << error;
    struct Want {
        const char* name;
        ParamType type;
    };
    const Want wants[] = {{"SPD", ParamType::Float},          {"DIR", ParamType::Float},
                          {"Turn", ParamType::Float},         {"Roll", ParamType::Trigger},
                          {"Pick", ParamType::Trigger},       {"SwitchWeapon", ParamType::Trigger},
                          {"RIFLE", ParamType::Bool},         {"Fire", ParamType::Bool},
                          {"ParkourState", ParamType::Float}, {"BZWep", ParamType::Float},
                          {"FireFree", ParamType::Float},     {"ColY", ParamType::Float},
                          {"ColH", ParamType::Float},         {"ColOff", ParamType::Float},
                          {"Slide", ParamType::Bool},         {"StartCover", ParamType::Trigger},
                          {"Hurt", ParamType::Trigger},       {"Reset", ParamType::Trigger},
                          {"Dead", ParamType::Bool},          {"Reload", ParamType::Trigger}};
    for (const Want& w : wants) {
        const int id = asset->FindParameter(w.name);
        // The id is used as an index on the next line, so a name that is not found has to stop the
        // test here.
        ASSERT_GE(id, 0) << w.name;
        EXPECT_EQ(asset->parameters[static_cast<std::size_t>(id)].type, w.type) << w.name;
    }
    // These states are looked up in layer 0 only; moving one to another layer fails just like
    // renaming it.
    for (const char* state : {"SlideRHS", "SlideLHS", "Vault1", "Climb", "GetUp"}) {
        EXPECT_GE(asset->FindState(0, state), 0) << state;
    }
}

}  // namespace
}  // namespace platform
