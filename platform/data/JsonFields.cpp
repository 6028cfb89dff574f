/*
 * Parses JSON text into a DOM and moves typed fields between such a DOM and C++ records. Parsing
 * measures the nesting first, then builds the value, and reports a failure as a DataError. The
 * reader and the writer both walk a stack of open nodes: entering an object, list or element
 * pushes, Leave pops, and a null name means the node on top. The reader's value methods change a
 * field only after its value has passed the checks, so a refused or absent one keeps its default
 * while reading goes on to collect further errors. Finish has to follow the last root field,
 * because it checks the root for unknown keys.
 */
#include "platform/data/JsonFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/DataPaths.h"

namespace platform {

using nlohmann::json;

namespace {
std::string Escape(std::string_view key) {  // JSON pointer escaping
    std::string out;
    // Works on one character at a time, so the '~' of an escape just written is not escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The text starts with a space so that it can follow a noun directly. Limits 0 and 5 give " in [0,
// 5]", or " in (0, 5]" with aboveMin; a minimum of 0 alone gives " >= 0"; no finite limit gives an
// empty string.
std::string Limits(const FieldLimits& s) {
    std::ostringstream o;
    bool lo = std::isfinite(s.min), hi = std::isfinite(s.max);
    if (lo && hi)
        o << " in " << (s.aboveMin ? "(" : "[") << s.min << ", " << s.max << "]";
    else if (lo)
        o << (s.aboveMin ? " > " : " >= ") << s.min;
    else if (hi)
        o << " <= " << s.max;
    return o.str();
}

std::string Describe(const json& j) { return JsonPreview(j); }

// Prints `j` onto `out` until `out` is past `limit`. Every level writes a bracket before it
// descends, so the recursion never goes deeper than the characters it has room for.
void Preview(const json& j, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (j.is_object()) {
        out += '{';
        for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
            if (it != j.begin()) out += ',';
            // The key is dumped as a JSON string to get its quotes and escapes. The replace
            // handler keeps dump from throwing on invalid UTF-8, which matters because this text
            // goes into error messages.
            out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace);
            out += ':';
            Preview(it.value(), out, limit);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
            if (it != j.begin()) out += ',';
            Preview(*it, out, limit);
        }
        out += ']';
    } else {
        out += j.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

// "line L, column C" of a byte offset, counted as the parser counts them.
std::string Where(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart);
}

// The offset of the first bracket that opens more than `limit` levels, or npos. Skips strings and
// comments as the parser does, so it agrees with it on every text the parser reads that far.
size_t TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. The loop stops on the closing quote and the outer ++i steps over it.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            // Lands on the slash that closes the comment, and the outer ++i moves past it. A
            // comment that is never closed ends the scan.
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            // Exactly `limit` open levels are accepted; the bracket that opens one more is the one
            // returned.
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Builds the value as nlohmann's own DOM parser does, but stops at kMaxJsonDepth and keeps the
// parser's complaint instead of throwing it.
class BoundedSax {
public:
    // The false turns off exceptions in nlohmann's DOM builder, so errors come back through
    // parse_error and return values. The builder writes straight into `root`, which must outlive
    // this object.
    explicit BoundedSax(json& root) : dom_(root, false) {}
    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    // Deeper runs first, so the DOM builder is not told of a container that goes past the limit.
    // Returning false makes sax_parse stop.
    bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
    bool key(json::string_t& k) { return dom_.key(k); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        // Position and text are kept here because the caller words its own error from them, with
        // the position counted by Where.
        errorAt = position;
        message = e.what();
        dom_.parse_error(position, "", e);
        return false;
    }

    bool tooDeep = false;
    size_t errorAt = std::string_view::npos;
    std::string message;

private:
    bool Deeper() {
        // Counts the containers now open, not those seen so far: end_object and end_array take one
        // off again, so siblings do not add up.
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep = true;
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
};

// nlohmann's text without its "[json.exception...]" tag and its own position.
std::string ParserComplaint(std::string what) {
    if (what.starts_with("[json.exception.")) {
        size_t end = what.find("] ");
        if (end != std::string::npos) what = what.substr(end + 2);
    }
    if (what.starts_with("parse error at line ")) {
        size_t colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
    } else if (what.starts_with("parse error: ")) {
        // 13 is the length of "parse error: ".
        what = what.substr(13);
    }
    return what;
}
}  // namespace

std::string JsonPreview(const json& value, size_t limit) {
    std::string out;
    Preview(value, out, limit);
    // Preview may overshoot the limit by a whole scalar, so the cut is made here. With a limit of
    // 10, a longer text keeps 7 characters plus the three dots; with 3 or less only the dots
    // remain.
    if (out.size() > limit) out = out.substr(0, limit > 3 ? limit - 3 : 0) + "...";
    return out;
}

bool ParseJson(std::string_view text, const std::string& file, json& out, DataErrors& errors) {
    // Cleared first, so after a failure the caller holds null and not a value from an earlier
    // read.
    out = json();
    // Measured first so that nothing, the parser included, ever holds an unbounded nesting.
    if (size_t deep = TooDeepAt(text, kMaxJsonDepth); deep != std::string_view::npos) {
        // deep is the index of the bracket, while Where counts consumed bytes, hence the + 1.
        errors.push_back({file, "",
                          "not valid JSON at " + Where(text, deep + 1) +
                              ": arrays and objects nest more than " + std::to_string(kMaxJsonDepth) +
                              " levels deep"});
        return false;
    }
    json parsed;
    BoundedSax sax(parsed);
    // The last two arguments refuse trailing text after the value and let the parser skip
    // comments, which is why TooDeepAt skips comments as well.
    bool ok = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true, true);
    if (!ok || sax.tooDeep || !sax.message.empty()) {
        std::string why = sax.tooDeep ? "arrays and objects nest more than " + std::to_string(kMaxJsonDepth) +
                                            " levels deep"
                                      : ParserComplaint(sax.message);
        // A depth stop does not go through parse_error, so errorAt is still npos and the message
        // carries no position.
        std::string at = sax.errorAt != std::string_view::npos ? " at " + Where(text, sax.errorAt) : "";
        errors.push_back({file, "", "not valid JSON" + at + ": " + why});
        return false;
    }
    // The result is handed over only here, so a half-built value does not reach the caller.
    out = std::move(parsed);
    return true;
}

NameLookup NameLookup::Table(std::vector<std::pair<std::string, int>> names) {
    NameLookup lookup;
    // Names are quoted through json, so {"float", "int"} gives: one of "float", "int". A single
    // name is listed without "one of". This has to happen before `names` is moved from below.
    for (auto& n : names) lookup.expected += (lookup.expected.empty() ? "" : ", ") + json(n.first).dump();
    lookup.expected = (names.size() == 1 ? "" : "one of ") + lookup.expected;
    // Both functions, and every copy of the lookup, share this one table, so it lives as long as
    // the last of them.
    auto table = std::make_shared<const std::vector<std::pair<std::string, int>>>(std::move(names));
    lookup.find = [table](std::string_view name) -> std::optional<int> {
        for (auto& n : *table)
            if (n.first == name) return n.second;
        return std::nullopt;
    };
    lookup.name = [table](int value) {
        for (auto& n : *table)
            if (n.second == value) return n.first;
        // The empty string means that no name fits; JsonWriter::NamedValue then writes the number.
        return std::string();
    };
    return lookup;
}

std::string Fields::ComponentTypeName(const std::type_info& type) {
    std::string n = TypeRegistry::Get().NameOf(type);
    // A type without a registered name falls back to the compiler's own name for it, so the text
    // is not empty but may be hard to read.
    return n.empty() ? std::string(type.name()) : n;
}

bool ReadJsonFile(const std::string& path, json& out, DataErrors& errors) {
    // Binary mode keeps the bytes as they are in the file, so offsets in parse errors are not
    // shifted by newline translation.
    std::ifstream in(path, std::ios::binary);
    std::string rel = DataPaths::Relative(path);
    if (!in) {
        errors.push_back({rel, "", "cannot open the file"});
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    return ParseJson(buf.str(), rel, out, errors);
}

// Reader

JsonReader::JsonReader(const json& root, std::string file, std::string pointer, DataErrors& errors,
                       std::vector<PendingReference>* references, std::set<std::string> ignoredKeys,
                       bool anyRoot)
    : file_(std::move(file)), errors_(errors), references_(references), ignored_(std::move(ignoredKeys)) {
    // A root of the wrong shape is reported once here. Its frame is still pushed with isObject
    // false, so Child then finds nothing and adds no error for each field. Frames point into
    // `root`, which must outlive the reader and stay unchanged.
    if (!anyRoot && !root.is_object()) Error(pointer, "expected an object, got " + Describe(root));
    // A value read whole is checked by the frame its own field opens, not as a top object.
    stack_.push_back(Frame{&root, std::move(pointer), {}, root.is_object(), !anyRoot});
}

// Looks at which keys are present without claiming them; the record still has to read the fields
// of the alternative it gets. With the keys "tap" and "axis", a record holding only "axis" gives
// 1, while one holding both gives an error and -1.
int JsonReader::OneOf(std::initializer_list<const char*> keys, int current) {
    (void)current;
    Frame& f = stack_.back();
    if (!f.isObject) return -1;
    int found = -1, count = 0, index = 0;
    std::string all;
    for (const char* k : keys) {
        all += std::string(all.empty() ? "" : ", ") + "\"" + k + "\"";
        if (f.node->contains(k)) {
            if (found < 0) found = index;
            ++count;
        }
        ++index;
    }
    if (count == 1) return found;
    Error(f.pointer, (count == 0 ? "expected one of " : "expected only one of ") + all);
    // With no alternative chosen the record cannot list its fields, and each of them would
    // otherwise be reported as unknown on top of this error.
    f.checkUnknown = false;
    return -1;
}

void JsonReader::Error(const std::string& pointer, std::string message) {
    errors_.push_back({DataPaths::Relative(file_), pointer, std::move(message)});
}

void JsonReader::CheckUnknown(const Frame& f) {
    if (!f.isObject || !f.checkUnknown) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        // Ignored keys count only at the root, which is recognised by its address. So `f` must be
        // the element of stack_ itself, not a copy.
        if (f.seen.count(it.key()) || (&f == &stack_.front() && ignored_.count(it.key()))) continue;
        Error(f.pointer + "/" + Escape(it.key()), "unknown field '" + it.key() + "'");
    }
}

void JsonReader::Finish() {
    // Leave does not pop the root frame, so its unknown keys are reported here and nowhere else. A
    // second call would report them again.
    if (!stack_.empty()) CheckUnknown(stack_.front());
}

// The common way to a field's node, used by the value, list and object readers. `pointer` is set
// even when null is returned. Null means that the field is absent, and the error for a required
// one has then already been added, so callers just return.
const json* JsonReader::Child(const char* name, const FieldLimits& limits, std::string& pointer) {
    Frame& f = stack_.back();
    if (!name) {  // a list element: the frame itself
        pointer = f.pointer;
        return f.node;
    }
    pointer = f.pointer + "/" + Escape(name);
    if (!f.isObject) return nullptr;
    // Claimed before the lookup and before the caller checks the type, so a field with a bad value
    // gets one error and is not also called unknown.
    f.seen.insert(name);
    auto it = f.node->find(name);
    if (it == f.node->end()) {
        if (limits.required) Error(pointer, std::string("missing required field '") + name + "'");
        return nullptr;
    }
    return &*it;
}

// Checks in three steps, JSON type, whole number, limits, and writes `out` only when all of them
// pass.
bool JsonReader::Number(const char* name, double& out, const FieldLimits& limits, bool integer,
                        std::string& pointer) {
    const json* j = Child(name, limits, pointer);
    if (!j) return false;
    if (!j->is_number()) {
        Error(pointer, std::string("expected ") + (integer ? "an integer" : "a number") + Limits(limits) +
                           ", got " + Describe(*j));
        return false;
    }
    double d = j->get<double>();
    // Goes by the value, not the spelling: 3.0 is accepted as an integer, 3.5 is not. The bound on
    // the size keeps the cast to int in the caller within range.
    if (integer && (std::floor(d) != d || std::fabs(d) > 2147483647.0)) {
        Error(pointer, "expected an integer" + Limits(limits) + ", got " + Describe(*j));
        return false;
    }
    // With min 0, aboveMin refuses 0 itself but accepts 0.1.
    if (!std::isfinite(d) || d < limits.min || d > limits.max || (limits.aboveMin && d == limits.min)) {
        Error(pointer, std::string(integer ? "expected an integer" : "expected a number") + Limits(limits) +
                           ", got " + Describe(*j));
        return false;
    }
    out = d;
    return true;
}

// A float field is checked as the float it stores: 1e39 is a fine double but an infinite float.
bool JsonReader::Single(const char* name, float& out, const FieldLimits& limits) {
    std::string p;
    double d;
    if (!Number(name, d, limits, false, p)) return false;
    float f = static_cast<float>(d);
    // The limits are tested again after narrowing. With min 0 and aboveMin, 1e-50 passes as a
    // double but becomes 0 as a float and is refused here. The limits are narrowed too, so a max
    // of 0.1 still admits 0.1, whose float is slightly larger than the double.
    if (!std::isfinite(f) || f < static_cast<float>(limits.min) || f > static_cast<float>(limits.max) ||
        (limits.aboveMin && f == static_cast<float>(limits.min))) {
        Error(p, "expected a number that fits a float" + Limits(limits) + ", got " +
                     Describe(*Child(name, {}, p)));
        return false;
    }
    out = f;
    return true;
}

void JsonReader::Value(const char* name, bool& v, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return;
    if (!j->is_boolean()) {
        Error(p, "expected true or false, got " + Describe(*j));
        return;
    }
    v = j->get<bool>();
}

void JsonReader::Value(const char* name, int& v, const FieldLimits& limits) {
    std::string p;
    double d;
    if (Number(name, d, limits, true, p)) v = static_cast<int>(d);
}

void JsonReader::Value(const char* name, float& v, const FieldLimits& limits) { Single(name, v, limits); }

void JsonReader::Value(const char* name, double& v, const FieldLimits& limits) {
    std::string p;
    double d;
    if (Number(name, d, limits, false, p)) v = d;
}

void JsonReader::Value(const char* name, std::string& v, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return;
    // Numbers and booleans keep their JSON text, 0.5 giving "0.5", and return before the length
    // and file checks, which apply to strings only.
    if (limits.scalarText && (j->is_number() || j->is_boolean())) {
        v = j->dump();
        return;
    }
    if (!j->is_string()) {
        Error(p, std::string(limits.scalarText ? "expected a string, number or true/false"
                                               : "expected a string") +
                     ", got " + Describe(*j));
        return;
    }
    std::string text = j->get<std::string>();
    // For strings min and max are lengths, counted in bytes of UTF-8.
    if (static_cast<double>(text.size()) < limits.min || static_cast<double>(text.size()) > limits.max) {
        Error(p, limits.min == 1 && !std::isfinite(limits.max)
                     ? "expected a non-empty string, got " + Describe(*j)
                     : "expected a string of" + Limits(limits) + " characters, got " + Describe(*j));
        return;
    }
    // An empty name is let through when the field is optional, meaning no asset. When it is
    // required, File refuses the empty name and the error follows. An unsafe name and a missing
    // file give the same message.
    if (limits.assetFolder && !(text.empty() && !limits.required)) {
        auto file = DataPaths::File(limits.assetFolder, text);
        if (!file || !std::filesystem::exists(*file)) {
            Error(p, std::string("expected the name of a file in data/") + limits.assetFolder + ", got " +
                         Describe(*j));
            return;
        }
    }
    v = std::move(text);
}

// `out` needs room for n floats and may be partly filled when this returns false, so callers pass
// a local array and copy it only on success. A null `j` adds no error, as Child has dealt with the
// absent field.
bool JsonReader::Vector(const json* j, const std::string& p, float* out, int n) {
    if (!j) return false;
    if (!j->is_array() || static_cast<int>(j->size()) != n) {
        Error(p, "expected an array of " + std::to_string(n) + " numbers, got " + Describe(*j));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const json& e = (*j)[static_cast<size_t>(i)];
        // A number too large for a float, such as 1e39, turns infinite here and is refused by the
        // isfinite test.
        float f = e.is_number() ? e.get<float>() : 0.0f;
        if (!e.is_number() || !std::isfinite(f)) {
            Error(p + "/" + std::to_string(i),
                  std::string(e.is_number() ? "expected a number that fits a float" : "expected a number") +
                      ", got " + Describe(e));
            return false;
        }
        out[i] = f;
    }
    return true;
}

void JsonReader::Value(const char* name, glm::vec2& v, const FieldLimits& limits) {
    std::string p;
    float f[2];
    // Vector takes `p` by reference, so it sees the pointer that Child fills in, whichever
    // argument is evaluated first. Of the limits only `required` has an effect on vectors.
    if (Vector(Child(name, limits, p), p, f, 2)) v = {f[0], f[1]};
}
void JsonReader::Value(const char* name, glm::vec3& v, const FieldLimits& limits) {
    std::string p;
    float f[3];
    if (Vector(Child(name, limits, p), p, f, 3)) v = {f[0], f[1], f[2]};
}
void JsonReader::Value(const char* name, glm::vec4& v, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return;
    // Colours may also be written "#rrggbb" or "#rrggbbaa".
    if (j->is_string()) {
        std::string s = j->get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Checking every digit first means that stoul below cannot throw. The cast is needed
        // because isxdigit is undefined for negative char values.
        for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!ok) {
            Error(p, "expected a colour \"#rrggbb\" or an array of 4 numbers, got " + Describe(*j));
            return;
        }
        r = std::stoul(s.substr(1, 2), nullptr, 16);
        g = std::stoul(s.substr(3, 2), nullptr, 16);
        b = std::stoul(s.substr(5, 2), nullptr, 16);
        if (s.size() == 9) a = std::stoul(s.substr(7, 2), nullptr, 16);
        // "#ff8000" gives 255, 128, 0 and the preset alpha 255, so the result is about (1, 0.502,
        // 0, 1). The array form below is taken as written, without this division.
        v = glm::vec4(r, g, b, a) / 255.0f;
        return;
    }
    float f[4];
    if (Vector(j, p, f, 4)) v = {f[0], f[1], f[2], f[3]};
}
void JsonReader::Value(const char* name, glm::quat& v, const FieldLimits& limits) {
    std::string p;
    float f[3];
    // The data holds three Euler angles, not the four parts of the quaternion.
    if (Vector(Child(name, limits, p), p, f, 3)) v = math::Euler(f[0], f[1], f[2]);
}

// A member may be given by name or by number, but the number must be in the table as well. The
// accepted names are all listed in the refusal.
void JsonReader::EnumValue(const char* name, int& v, const std::vector<std::pair<std::string, int>>& names,
                           const char* typeName, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return;
    std::string all;
    for (auto& n : names) all += (all.empty() ? "" : ", ") + n.first;
    if (j->is_string()) {
        std::string s = j->get<std::string>();
        for (auto& n : names)
            if (n.first == s) {
                v = n.second;
                return;
            }
        Error(p, std::string("expected a ") + typeName + " (" + all + "), got " + Describe(*j));
        return;
    }
    // Only a JSON integer counts here; 1.0 is stored as a float and falls through to the error.
    if (j->is_number_integer()) {
        int x = j->get<int>();
        for (auto& n : names)
            if (n.second == x) {
                v = x;
                return;
            }
    }
    Error(p, std::string("expected a ") + typeName + " (" + all + "), got " + Describe(*j));
}

void JsonReader::NamedValue(const char* name, int& v, const NameLookup& names, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return;
    std::optional<int> found;
    // Only strings are looked up. Any other type leaves `found` empty and ends in the same refusal
    // as an unknown name.
    if (j->is_string()) found = names.find(j->get_ref<const std::string&>());
    if (!found) {
        Error(p, "expected " + names.expected + ", got " + Describe(*j));
        return;
    }
    v = *found;
}

JsonShape JsonReader::Peek(const char* name) {
    std::string p;
    // Passes empty limits, so peeking at an absent field adds no error; the read that follows
    // applies the real limits.
    const json* j = Child(name, {}, p);
    if (!j) return JsonShape::Absent;
    if (j->is_null()) return JsonShape::Null;
    if (j->is_boolean()) return JsonShape::Bool;
    if (j->is_number()) return JsonShape::Number;
    if (j->is_string()) return JsonShape::String;
    if (j->is_array()) return JsonShape::List;
    return JsonShape::Object;
}

void JsonReader::Problem(const char* name, const std::string& message, bool withValue) {
    std::string p;
    Frame& f = stack_.back();
    // Looks the field up directly instead of through Child, so reporting a problem does not claim
    // the field. The contains test must come first, because operator[] on a const json requires
    // the key to exist.
    const json* j = name ? (f.isObject && f.node->contains(name) ? &(*f.node)[name] : nullptr) : f.node;
    p = name ? f.pointer + "/" + Escape(name) : f.pointer;
    Error(p, "expected " + message + (withValue && j ? ", got " + Describe(*j) : std::string()));
}

std::vector<std::string> JsonReader::MemberKeys() {
    std::vector<std::string> keys;
    const Frame& f = stack_.back();
    // Listing the keys does not claim them; MapField does that when it reads each one through
    // Field.
    if (f.isObject)
        for (auto it = f.node->begin(); it != f.node->end(); ++it) keys.push_back(it.key());
    return keys;
}

void JsonReader::Reference(const char* name, RefSlot slot, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return;
    if (j->is_null()) {
        // A JSON null clears the reference at once, even in a file that allows no references to
        // objects.
        slot.set(nullptr);
        return;
    }
    if (!j->is_string() || j->get<std::string>().size() < 2 || j->get<std::string>()[0] != '#') {
        Error(p, "expected a reference \"#objectId\" or \"#objectId/" + slot.targetType + "\", got " +
                     Describe(*j));
        return;
    }
    if (!references_) {
        Error(p, "references to scene objects are not allowed in this file");
        return;
    }
    // Only queued here; the field stays unset until the owner of the list resolves it. The slot
    // made by Fields captures the Ref by address, so the record must not move or be destroyed
    // before then. ListField resizes its vector before reading the elements for that reason to
    // hold.
    references_->push_back(PendingReference{std::move(slot), j->get<std::string>(), p});
}

bool JsonReader::EnterList(const char* name, size_t& count, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return false;
    if (!j->is_array()) {
        Error(p, "expected a list, got " + Describe(*j));
        return false;
    }
    double n = static_cast<double>(j->size());
    // For lists min and max count the entries. ArrayField sets both to N, which selects the
    // "exactly" wording below.
    if (n < limits.min || n > limits.max) {
        std::string size = limits.min == limits.max
                               ? " exactly " + std::to_string(static_cast<size_t>(limits.min))
                               : Limits(limits);
        Error(p, "expected a list of" + size + " entries, got " + std::to_string(j->size()));
        return false;
    }
    count = j->size();
    // A frame is pushed only when true is returned, so the caller must call Leave after true and
    // must not after false.
    stack_.push_back(Frame{j, p, {}, false});
    return true;
}

void JsonReader::EnterIndex(size_t index) {
    const Frame& list = stack_.back();
    const json& e = (*list.node)[index];
    // The last value turns off the unknown check for the element's own frame. A record in a list
    // opens a second frame on the same node through EnterObject with a null name and claims its
    // fields there; checked here, they would all look unknown.
    stack_.push_back(Frame{&e, list.pointer + "/" + std::to_string(index), {}, e.is_object(), false});
}

bool JsonReader::EnterObject(const char* name, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return false;
    if (!j->is_object()) {
        Error(p, "expected an object, got " + Describe(*j));
        return false;
    }
    stack_.push_back(Frame{j, p, {}, true});
    return true;
}

void JsonReader::Leave() {
    // The root frame stays in place, so surplus calls do no harm and Finish still finds it.
    if (stack_.size() <= 1) return;
    // Unknown keys can be told only now, after the record has asked for all of its fields.
    CheckUnknown(stack_.back());
    stack_.pop_back();
}

// Writer

JsonWriter::JsonWriter() : root_(json::object()) { stack_.push_back(&root_); }

// Gives the place to write to: the named member of the open object, created when absent, or the
// open node itself for a list element. The name must not be null while the root is on top, or the
// whole document would be overwritten.
json& JsonWriter::Slot(const char* name) {
    json& top = *stack_.back();
    return name ? top[name] : top;
}

void JsonWriter::Value(const char* name, bool& v, const FieldLimits&) { Slot(name) = v; }
void JsonWriter::Value(const char* name, int& v, const FieldLimits&) { Slot(name) = v; }
// JSON numbers are stored as doubles, so 0.1f is written as 0.10000000149011612.
void JsonWriter::Value(const char* name, float& v, const FieldLimits&) { Slot(name) = v; }
void JsonWriter::Value(const char* name, double& v, const FieldLimits&) { Slot(name) = v; }
void JsonWriter::Value(const char* name, std::string& v, const FieldLimits&) { Slot(name) = v; }
// A braced list of numbers becomes a JSON array, the shape that JsonReader::Vector expects.
void JsonWriter::Value(const char* name, glm::vec2& v, const FieldLimits&) { Slot(name) = {v.x, v.y}; }
void JsonWriter::Value(const char* name, glm::vec3& v, const FieldLimits&) { Slot(name) = {v.x, v.y, v.z}; }
void JsonWriter::Value(const char* name, glm::vec4& v, const FieldLimits&) {
    Slot(name) = {v.x, v.y, v.z, v.w};
}
void JsonWriter::Value(const char* name, glm::quat& v, const FieldLimits&) {
    // Written as three Euler angles, the form in which the reader takes a rotation.
    glm::vec3 e = math::ToEuler(v);
    Slot(name) = {e.x, e.y, e.z};
}
void JsonWriter::EnumValue(const char* name, int& v, const std::vector<std::pair<std::string, int>>& names,
                           const char*, const FieldLimits&) {
    for (auto& n : names)
        if (n.second == v) {
            Slot(name) = n.first;
            return;
        }
    // A value without a name is written as its number, so that it is not lost.
    Slot(name) = v;
}
void JsonWriter::NamedValue(const char* name, int& v, const NameLookup& names, const FieldLimits&) {
    // An empty std::function would throw when called, so a lookup without `name` is treated like a
    // value without a name.
    std::string text = names.name ? names.name(v) : std::string();
    if (text.empty())
        Slot(name) = v;
    else
        Slot(name) = text;
}
// MapField takes the keys from the map itself when writing.
std::vector<std::string> JsonWriter::MemberKeys() { return {}; }
void JsonWriter::Reference(const char* name, RefSlot slot, const FieldLimits&) {
    GameObject* o = slot.get ? slot.get() : nullptr;
    if (!o) {
        Slot(name) = nullptr;
        return;
    }
    // The name stands in when the object has no id. An object with id "hud" is written as "#hud"
    // for a GameObject or Transform field and as "#hud/GamePlayUI" for a component of that type.
    std::string id = o->id.empty() ? o->name : o->id;
    bool component = slot.targetType != "GameObject" && slot.targetType != "Transform";
    Slot(name) = "#" + id + (component ? "/" + slot.targetType : "");
}
bool JsonWriter::EnterList(const char* name, size_t&, const FieldLimits&) {
    json& s = Slot(name);
    // Set even when there are no elements, so an empty list is written as [] and not left out.
    s = json::array();
    stack_.push_back(&s);
    return true;
}
void JsonWriter::EnterIndex(size_t) {
    json& list = *stack_.back();
    list.push_back(json());
    // The pointer stays valid only until the next push_back on this list, which may move its
    // elements. Each element must therefore be left before the next one is entered.
    stack_.push_back(&list.back());
}
bool JsonWriter::EnterObject(const char* name, const FieldLimits&) {
    json& s = Slot(name);
    s = json::object();
    stack_.push_back(&s);
    return true;
}
void JsonWriter::Leave() {
    // The root stays on the stack, so Slot has a node to write to at all times.
    if (stack_.size() > 1) stack_.pop_back();
}

}  // namespace platform
