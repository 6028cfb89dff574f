// The field kinds the controller and bindings formats need: names looked up in a table or by a
// function, objects with free keys, records written as a bare string, fields of more than one shape,
// and limits that exclude their minimum. Every problem of a file is reported, each at its pointer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"

using namespace platform;
using nlohmann::json;

namespace {

// The values 0 and 1 must agree with the numbers in the table below, which is what links a name to
// its enumerator.
enum class Kind { Float, Int };

const NameLookup& Kinds() {
    static const NameLookup names = NameLookup::Table({{"float", 0}, {"int", 1}});
    return names;
}

// Upper-case letters only, found by a function as key names are.
const NameLookup& Letters() {
    // The three parts are the wording used after "expected" in errors, the lookup from name to
    // value for reading, and the reverse for writing.
    static const NameLookup names{"a capital letter such as \"W\"",
                                  [](std::string_view s) -> std::optional<int> {
                                      if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') return s[0];
                                      // An empty result marks the name as unknown, so "w" is
                                      // reported while "W" yields its character code.
                                      return std::nullopt;
                                  },
                                  [](int v) { return std::string(1, static_cast<char>(v)); }};
    return names;
}

struct Behaviour {
    std::string type;
    std::map<std::string, std::string, std::less<>> args;
    // Names the member that receives the text when a record is written as a bare string: "Plain"
    // becomes type "Plain" with no args.
    static constexpr auto kBareString = &Behaviour::type;
    void Describe(Fields& f) {
        // On a string the minimum applies to its length, so "" is refused as not being a non-empty
        // string.
        f.Field("type", type, {.min = 1, .required = true});
        // With scalarText, numbers and booleans are kept as text, 0.5 as "0.5" and true as "true".
        // A list such as [1] is still an error.
        f.Field("args", args, {.scalarText = true});
    }
};

struct Record {
    Kind kind = Kind::Float;
    std::vector<int> keys;
    std::vector<Behaviour> behaviours;
    std::string maskName;
    std::vector<std::string> maskBones;
    float sensitivity = 1;
    void Describe(Fields& f) {
        f.Named("kind", kind, Kinds());
        f.Named("keys", keys, Letters());
        f.Field("behaviours", behaviours);
        // A mask is a name or a list of bones.
        const bool list =
            f.mode() == Fields::Mode::Read ? f.Peek("mask") == JsonShape::List : !maskBones.empty();
        // When reading, the shape in the file decides; when writing, whichever member is filled
        // does. A mask of 4 is no list, so it takes the string branch and is reported there.
        if (list)
            f.Field("mask", maskBones);
        else
            f.Field("mask", maskName);
        // aboveMin makes the minimum exclusive: 0 itself is refused with "expected a number > 0".
        f.Field("sensitivity", sensitivity, {.min = 0, .aboveMin = true});
        // Must come after the keys have been read, as it tests the member. Keys that failed their
        // lookup still count as present: ["w", 3] gives two key errors but not this one.
        if (f.mode() == Fields::Mode::Read && f.Peek("missing") == JsonShape::Absent && keys.empty())
            f.Problem(nullptr, "\"keys\" or \"missing\"");
    }
};

std::vector<std::string> ReadAll(const char* text, Record& r) {
    DataErrors errors;
    const json j = json::parse(text);
    JsonReader reader(j, "f.json", "", errors, nullptr);
    r.Describe(reader);
    // Reports the names in the file that no field asked for, so it has to follow Describe;
    // earlier, known fields would look unknown.
    reader.Finish();
    std::vector<std::string> got;
    for (auto& e : errors) got.push_back(e.ToString());
    return got;
}

TEST(JsonReader, NamesMapsBareStringRecordsAndShapes) {
    Record r;
    EXPECT_EQ(ReadAll(R"({"kind": "int", "keys": ["W", "A"], "mask": ["Chest", "Head"], "sensitivity": 0.5,
        "behaviours": ["Plain", {"type": "Told", "args": {"animationType": "Drink", "n": 1, "x": 0.5, "on": true}}]})",
                      r),
              std::vector<std::string>{});
    EXPECT_EQ(r.kind, Kind::Int);
    EXPECT_EQ(r.keys, (std::vector<int>{'W', 'A'}));
    EXPECT_EQ(r.maskBones, (std::vector<std::string>{"Chest", "Head"}));
    ASSERT_EQ(r.behaviours.size(), 2u);
    EXPECT_EQ(r.behaviours[0].type, "Plain");
    EXPECT_TRUE(r.behaviours[0].args.empty());
    EXPECT_EQ(r.behaviours[1].args,
              (std::map<std::string, std::string, std::less<>>{
                  {"animationType", "Drink"}, {"n", "1"}, {"x", "0.5"}, {"on", "true"}}));

    Record bad;
    // Problems come out in the order Describe visits the fields, not in file order, which is why
    // /mask follows the behaviours. One bad value does not stop the rest from being checked.
    EXPECT_EQ(ReadAll(R"({"kind": 1, "keys": ["w", 3], "mask": 4, "sensitivity": 0,
        "behaviours": ["", {"args": {"a": [1]}}, 7, {"type": "T", "arg": {}}]})",
                      bad),
              (std::vector<std::string>{
                  "f.json: /kind: expected one of \"float\", \"int\", got 1",
                  "f.json: /keys/0: expected a capital letter such as \"W\", got \"w\"",
                  "f.json: /keys/1: expected a capital letter such as \"W\", got 3",
                  "f.json: /behaviours/0: expected a non-empty string, got \"\"",
                  "f.json: /behaviours/1/type: missing required field 'type'",
                  "f.json: /behaviours/1/args/a: expected a string, number or true/false, got [1]",
                  "f.json: /behaviours/2: expected an object, got 7",
                  "f.json: /behaviours/3/arg: unknown field 'arg'",
                  "f.json: /mask: expected a string, got 4",
                  "f.json: /sensitivity: expected a number > 0, got 0",
              }));
    Record neither;
    // The misspelt "kinds" leaves kind at its default without an error of its own, since that
    // field is not required; only the leftover name is reported.
    EXPECT_EQ(ReadAll(R"({"kinds": "int"})", neither),
              (std::vector<std::string>{"f.json: /: expected \"keys\" or \"missing\"",
                                        "f.json: /kinds: unknown field 'kinds'"}));

    JsonWriter w;  // names, maps and shapes write back as they read
    // maskBones is filled in r, so the writer takes the list branch and the mask returns as a
    // list.
    r.Describe(w);
    Record again;
    EXPECT_EQ(ReadAll(w.result().dump().c_str(), again), std::vector<std::string>{});
    EXPECT_EQ(again.kind, Kind::Int);
    EXPECT_EQ(again.keys, r.keys);
    EXPECT_EQ(again.maskBones, r.maskBones);
    EXPECT_EQ(again.behaviours[1].args, r.behaviours[1].args);
}

}  // namespace
