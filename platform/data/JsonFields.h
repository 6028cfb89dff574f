#pragma once
// The JSON backends of the field list: JsonReader fills a component or record from a JSON object,
// checking types, ranges, required and unknown fields, and collecting references to resolve once
// every object of the file exists; JsonWriter writes the fields back out.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/DataError.h"
#include "platform/data/Fields.h"

namespace platform {

struct PendingReference {
    RefSlot slot;
    std::string target;   // "#id" or "#id/Type"
    std::string pointer;  // where it was written
};

class JsonReader final : public Fields {
public:
    // `ignoredKeys` are keys of the top object that belong to the caller (a component's "type").
    JsonReader(const nlohmann::json& root, std::string file, std::string pointer, DataErrors& errors,
               std::vector<PendingReference>* references, std::set<std::string> ignoredKeys = {},
               bool anyRoot = false);
    Mode mode() const override { return Mode::Read; }
    // Reports keys of the top object that no field claimed. Call after Describe.
    void Finish();
    int OneOf(std::initializer_list<const char*> keys, int current) override;
    JsonShape Peek(const char* name) override;
    void Problem(const char* name, const std::string& message, bool withValue = false) override;

    // Reads a whole value of any field type (a record, a list, a number ...) found at `pointer` of
    // `file`, such as one entry of a list that the caller walks itself.
    template <class T>
    static void Read(const nlohmann::json& value, const std::string& file, const std::string& pointer, T& out,
                     DataErrors& errors) {
        JsonReader reader(value, file, pointer, errors, nullptr, {}, true);
        reader.Field(nullptr, out);
    }

protected:
    void Value(const char* name, bool& v, const FieldLimits& limits) override;
    void Value(const char* name, int& v, const FieldLimits& limits) override;
    void Value(const char* name, float& v, const FieldLimits& limits) override;
    void Value(const char* name, double& v, const FieldLimits& limits) override;
    void Value(const char* name, std::string& v, const FieldLimits& limits) override;
    void Value(const char* name, glm::vec2& v, const FieldLimits& limits) override;
    void Value(const char* name, glm::vec3& v, const FieldLimits& limits) override;
    void Value(const char* name, glm::vec4& v, const FieldLimits& limits) override;
    void Value(const char* name, glm::quat& v, const FieldLimits& limits) override;
    void EnumValue(const char* name, int& v, const std::vector<std::pair<std::string, int>>& names,
                   const char* typeName, const FieldLimits& limits) override;
    void NamedValue(const char* name, int& v, const NameLookup& names, const FieldLimits& limits) override;
    void Reference(const char* name, RefSlot slot, const FieldLimits& limits) override;
    bool EnterList(const char* name, size_t& count, const FieldLimits& limits) override;
    void EnterIndex(size_t index) override;
    bool EnterObject(const char* name, const FieldLimits& limits) override;
    void Leave() override;
    std::vector<std::string> MemberKeys() override;

private:
    struct Frame {
        const nlohmann::json* node;
        std::string pointer;
        std::set<std::string> seen;  // keys claimed by fields, for the unknown-key check
        bool isObject;
        bool checkUnknown = true;  // false for a list element: its record's own frame checks
    };
    const nlohmann::json* Child(const char* name, const FieldLimits& limits, std::string& pointer);
    bool Number(const char* name, double& out, const FieldLimits& limits, bool integer, std::string& pointer);
    bool Single(const char* name, float& out, const FieldLimits& limits);
    // Reads `n` numbers from `j` (the field found at `pointer`); false when absent or wrong.
    bool Vector(const nlohmann::json* j, const std::string& pointer, float* out, int n);
    void Error(const std::string& pointer, std::string message);
    void CheckUnknown(const Frame& f);

    std::string file_;
    DataErrors& errors_;
    std::vector<PendingReference>* references_;
    std::set<std::string> ignored_;
    std::vector<Frame> stack_;
};

class JsonWriter final : public Fields {
public:
    JsonWriter();
    Mode mode() const override { return Mode::Write; }
    const nlohmann::json& result() const { return root_; }
    int OneOf(std::initializer_list<const char*>, int current) override { return current; }
    JsonShape Peek(const char*) override { return JsonShape::Absent; }
    void Problem(const char*, const std::string&, bool = false) override {}

protected:
    void Value(const char* name, bool& v, const FieldLimits& limits) override;
    void Value(const char* name, int& v, const FieldLimits& limits) override;
    void Value(const char* name, float& v, const FieldLimits& limits) override;
    void Value(const char* name, double& v, const FieldLimits& limits) override;
    void Value(const char* name, std::string& v, const FieldLimits& limits) override;
    void Value(const char* name, glm::vec2& v, const FieldLimits& limits) override;
    void Value(const char* name, glm::vec3& v, const FieldLimits& limits) override;
    void Value(const char* name, glm::vec4& v, const FieldLimits& limits) override;
    void Value(const char* name, glm::quat& v, const FieldLimits& limits) override;
    void EnumValue(const char* name, int& v, const std::vector<std::pair<std::string, int>>& names,
                   const char* typeName, const FieldLimits& limits) override;
    void NamedValue(const char* name, int& v, const NameLookup& names, const FieldLimits& limits) override;
    void Reference(const char* name, RefSlot slot, const FieldLimits& limits) override;
    bool EnterList(const char* name, size_t& count, const FieldLimits& limits) override;
    void EnterIndex(size_t index) override;
    bool EnterObject(const char* name, const FieldLimits& limits) override;
    void Leave() override;
    std::vector<std::string> MemberKeys() override;

private:
    nlohmann::json& Slot(const char* name);
    nlohmann::json root_;
    std::vector<nlohmann::json*> stack_;
};

// How deep arrays and objects may nest in a data file. No format of ours comes near it; the limit
// keeps a hostile or broken file from exhausting the stack of anything that walks the value.
constexpr int kMaxJsonDepth = 256;

// Parses JSON text (comments allowed) without ever throwing: a syntax error, a number too large for
// a double or nesting deeper than kMaxJsonDepth is one error naming `file`, the line and the column.
bool ParseJson(std::string_view text, const std::string& file, nlohmann::json& out, DataErrors& errors);
// Reads and parses a file; the errors name it relative to the data folder.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, DataErrors& errors);
// The start of a value as JSON text, at most `limit` characters (then "..."), for messages. Prints
// no more of the value than it shows, however large or deep the value is.
std::string JsonPreview(const nlohmann::json& value, size_t limit = 60);

// Loads a record with a Describe member from a JSON file under the data folder. Returns false (with
// the errors filled in) when the file is missing, not JSON, or does not match the record's fields.
template <class T>
bool LoadRecord(const std::string& path, T& record, DataErrors& errors);

template <class T>
bool LoadRecord(const std::string& path, T& record, DataErrors& errors) {
    nlohmann::json j;
    size_t before = errors.size();
    if (!ReadJsonFile(path, j, errors)) return false;
    JsonReader reader(j, path, "", errors, nullptr);
    record.Describe(reader);
    reader.Finish();
    return errors.size() == before;
}

}  // namespace platform
