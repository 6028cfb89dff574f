// Reading untrusted JSON: no text ends the program or overflows the stack, every refusal names the
// file, line and column, and a float field holds only what a float can.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"

using namespace platform;
using nlohmann::json;

namespace {

// With depth 2 this gives [[0]]. A longer opener shifts the column of each level by its own
// length.
std::string Nested(size_t depth, const char* open = "[", const char* close = "]") {
    std::string s;
    for (size_t i = 0; i < depth; ++i) s += open;
    s += "0";
    for (size_t i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(ParseJson, MalformedTextIsOneErrorWithLineAndColumnAndNeverThrows) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // the whole message
    };
    // The column is that of the last character read, counted from 1. Each object level opens with
    // the five characters {"a": so 256 levels fill 1280 columns and the 257th brace stands at
    // 1281. In [1e100000] the number fills columns 2 to 9. The empty text has no character to
    // point at and gives column 0.
    const std::vector<Case> cases = {
        {"deep arrays", Nested(20000),
         "not valid JSON at line 1, column 257: arrays and objects nest more than 256 levels deep"},
        {"deep objects", Nested(100000, "{\"a\":", "}"),
         "not valid JSON at line 1, column 1281: arrays and objects nest more than 256 levels deep"},
        {"deep unterminated", std::string(1000000, '['),
         "not valid JSON at line 1, column 257: arrays and objects nest more than 256 levels deep"},
        {"one past the limit", Nested(257),
         "not valid JSON at line 1, column 257: arrays and objects nest more than 256 levels deep"},
        {"huge number", "[1e100000]",
         "not valid JSON at line 1, column 9: number overflow parsing '1e100000'"},
        {"huge negative", "{\n  \"a\": -1e999\n}",
         "not valid JSON at line 2, column 13: number overflow parsing '-1e999'"},
        {"truncated", "{\"a\": [1,",
         "not valid JSON at line 1, column 9: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"empty", "",
         "not valid JSON at line 1, column 0: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"bad escape", "[\"\\q\"]",
         "not valid JSON at line 1, column 4: syntax error while parsing value - invalid string: forbidden "
         "character after backslash; last read: '\"\\q'"},
        {"trailing", "{} {}",
         "not valid JSON at line 1, column 4: syntax error while parsing value - unexpected '{'; expected "
         "end of input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as 5 and not null, so the null check at the end proves that a failed parse resets
        // the output; ok starts as true for the same reason.
        json out = 5;
        DataErrors errors;
        bool ok = true;
        EXPECT_NO_THROW(ok = ParseJson(c.text, "data/x.json", out, errors));
        EXPECT_FALSE(ok);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].ToString(), "data/x.json: /: " + c.message);
        EXPECT_TRUE(out.is_null());
    }
}

TEST(ParseJson, BracketsInStringsAndCommentsDoNotCountAsNesting) {
    // The string holds 1000 brackets, an escaped quote and one more bracket, 1002 characters once
    // unescaped. A depth count that took the escaped quote for the end of the string would go
    // wrong from there. The outer object adds one level to the kMaxJsonDepth - 1 arrays, so the
    // text sits exactly on the limit and must still parse.
    std::string text = "// [[[[\n/* {{{{ */ {\"a\": \"" + std::string(1000, '[') +
                       "\\\"[\", \"b\": " + Nested(kMaxJsonDepth - 1) + "}";
    json out;
    DataErrors errors;
    ASSERT_TRUE(ParseJson(text, "data/x.json", out, errors)) << errors[0].ToString();
    EXPECT_EQ(out["a"].get<std::string>().size(), 1002u);
}

TEST(ParseJson, PreviewPrintsOnlyWhatItShows) {
    // Built in code, so no parser limit applies: the preview must still not walk the whole depth.
    json deep = json::array();
    // Walks down as it builds: each array gets a single child, so no later push_back moves the
    // element that inner points at.
    json* inner = &deep;
    for (int i = 0; i < 100000; ++i) {
        inner->push_back(json::array());
        inner = &(*inner)[0];
    }
    // 57 brackets and three dots make 60 characters, the length used when no limit is passed.
    EXPECT_EQ(JsonPreview(deep), std::string(57, '[') + "...");
    json wide = json::array();
    for (int i = 0; i < 100000; ++i) wide.push_back(i);
    EXPECT_EQ(JsonPreview(wide, 12), "[0,1,2,3,...");
    EXPECT_EQ(JsonPreview(json{{"a", 1}}), "{\"a\":1}");
    EXPECT_EQ(JsonPreview("text"), "\"text\"");
}

struct Floats {
    float any = 0;
    float unit = 0.5f;
    double wide = 0;
    glm::vec3 v{0};
    std::vector<float> list;
    void Describe(Fields& f) {
        f.Field("any", any);
        // The limits are doubles. 0.1 narrowed to a float is slightly above the double 0.1, so a
        // plain comparison of the stored value with max would refuse the limit itself.
        f.Field("unit", unit, {.min = 0, .max = 0.1});
        f.Field("wide", wide);
        f.Field("v", v);
        f.Field("list", list);
    }
};

TEST(JsonReader, FloatFieldsAreCheckedAsTheFloatTheyStore) {
    DataErrors errors;
    // The largest float is about 3.4e38, so 1e39 and 3.5e38 are finite doubles that a float can't
    // hold, while 1e300 fits the double field. The parser accepts them all; the refusals come from
    // the field checks.
    json j =
        json::parse(R"({"any": 1e39, "unit": 0.1, "wide": 1e300, "v": [0, -1e39, 0], "list": [1, 3.5e38]})");
    Floats r;
    JsonReader reader(j, "data/f.json", "", errors, nullptr);
    // Errors come out in the order in which Describe visits the fields, and a refused field
    // doesn't stop the ones after it.
    r.Describe(reader);
    reader.Finish();
    std::vector<std::string> got;
    for (auto& e : errors) got.push_back(e.ToString());
    EXPECT_EQ(got, (std::vector<std::string>{
                       "data/f.json: /any: expected a number that fits a float, got 1e+39",
                       "data/f.json: /v/1: expected a number that fits a float, got -1e+39",
                       "data/f.json: /list/1: expected a number that fits a float, got 3.5e+38",
                   }));
    EXPECT_EQ(r.any, 0.0f);         // kept
    EXPECT_FLOAT_EQ(r.unit, 0.1f);  // the limit's own value passes after narrowing
    EXPECT_EQ(r.wide, 1e300);
}

TEST(LoadRecord, AHostileFileIsRefusedNotFatal) {
    auto root = std::filesystem::temp_directory_path() / ("orvane-parse-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    DataPaths::SetRoot(root);
    for (const std::string& text :
         {Nested(50000), std::string("{\"any\": 1e400}"), std::string("{\"any\":")}) {
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before LoadRecord opens the file.
        std::ofstream(root / "f.json") << text;
        Floats r;
        DataErrors errors;
        EXPECT_FALSE(LoadRecord((root / "f.json").string(), r, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, DataPaths::Relative(root / "f.json"));
        EXPECT_EQ(errors[0].message.rfind("not valid JSON at line 1, column ", 0), 0u) << errors[0].message;
    }
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

// The field kinds a data file may need beyond plain values: fixed-size lists, strings with a length,
// and records whose alternatives differ in which key they hold. Read whole, as a list entry is.
struct Step {
    int which = -1;
    std::string name;
    std::array<std::string, 2> pair;
    int frames = 0;
    void Describe(Fields& f) {
        // Going in, the current value tells a writer which key it holds; coming back, it is the
        // index of the key found, or -1 when neither or both are there.
        which = f.OneOf({"tap", "hold"}, which);
        // Without an alternative the remaining fields are not described, so {"jump": "Fire",
        // "frames": 2} gives one error and no complaint about its other keys.
        if (which < 0) return;
        f.Field(which == 0 ? "tap" : "hold", name, {.min = 1});
        // Described for hold alone, so frames beside tap is reported as an unknown field, while
        // hold without it is reported as missing.
        if (which == 1) f.Field("frames", frames, {.min = 1, .required = true});
        f.Field("pair", pair);
    }
};

TEST(JsonReader, AlternativesFixedListsAndStringLengths) {
    struct Case {
        const char* json;
        std::vector<std::string> errors;
        int which;
    };
    const std::vector<Case> cases = {
        {R"({"tap": "Jump", "pair": ["a", "b"]})", {}, 0},
        {R"({"hold": "Fire", "frames": 2})", {}, 1},
        {R"({"jump": "Fire", "frames": 2})", {"f.json: /4: expected one of \"tap\", \"hold\""}, -1},
        {R"({"tap": "Fire", "hold": "Fire"})", {"f.json: /4: expected only one of \"tap\", \"hold\""}, -1},
        {R"({"tap": "", "frames": 2})",
         {"f.json: /4/tap: expected a non-empty string, got \"\"",
          "f.json: /4/frames: unknown field 'frames'"},
         0},
        {R"({"hold": "Fire"})", {"f.json: /4/frames: missing required field 'frames'"}, 1},
        {R"({"tap": "J", "pair": ["a"]})",
         {"f.json: /4/pair: expected a list of exactly 2 entries, got 1"},
         0},
        {R"({"tap": "J", "pair": ["a", 2]})", {"f.json: /4/pair/1: expected a string, got 2"}, 0},
        {R"(["tap"])", {"f.json: /4: expected an object, got [\"tap\"]"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Step s;
        DataErrors errors;
        JsonReader::Read(json::parse(c.json), "f.json", "/4", s, errors);
        std::vector<std::string> got;
        for (auto& e : errors) got.push_back(e.ToString());
        EXPECT_EQ(got, c.errors);
        EXPECT_EQ(s.which, c.which);
    }
    Step s;
    DataErrors errors;
    JsonReader::Read(json::parse(R"({"hold": "Fire", "frames": 3, "pair": ["x", "y"]})"), "f.json", "", s,
                     errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(s.name, "Fire");
    EXPECT_EQ(s.frames, 3);
    EXPECT_EQ(s.pair[1], "y");
    JsonWriter w;  // writes the alternative it holds
    // The same Describe drives the writer, so the names read and written come from one place. The
    // check compares JSON values, so key order plays no part.
    s.Describe(w);
    EXPECT_EQ(w.result(), json::parse(R"({"hold": "Fire", "frames": 3, "pair": ["x", "y"]})"));
}

}  // namespace
