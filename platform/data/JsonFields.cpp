#include "platform/data/JsonFields.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/DataPaths.h"

namespace platform {

using nlohmann::json;

namespace {
std::string Escape(std::string_view key) {  // JSON pointer escaping
    std::string out;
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

std::string Limits(const FieldLimits& s) {
    std::ostringstream o;
    bool lo = std::isfinite(s.min), hi = std::isfinite(s.max);
    if (lo && hi)
        o << " in [" << s.min << ", " << s.max << "]";
    else if (lo)
        o << " >= " << s.min;
    else if (hi)
        o << " <= " << s.max;
    return o.str();
}

std::string Describe(const json& j) {
    std::string d = j.dump();
    if (d.size() > 60) d = d.substr(0, 57) + "...";
    return d;
}
}  // namespace

std::string Fields::ComponentTypeName(const std::type_info& type) {
    std::string n = TypeRegistry::Get().NameOf(type);
    return n.empty() ? std::string(type.name()) : n;
}

bool ReadJsonFile(const std::string& path, json& out, DataErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    std::string rel = DataPaths::Relative(path);
    if (!in) {
        errors.push_back({rel, "", "cannot open the file"});
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    out = json::parse(buf.str(), nullptr, false, true);
    if (out.is_discarded()) {
        // Parse again with exceptions only to learn where it broke.
        std::string where = "not valid JSON";
        try {
            json probe = json::parse(buf.str(), nullptr, true, true);
            (void)probe;
        } catch (const json::parse_error& e) {
            where = std::string("not valid JSON: ") + e.what();
        }
        errors.push_back({rel, "", where});
        return false;
    }
    return true;
}

// Reader

JsonReader::JsonReader(const json& root, std::string file, std::string pointer, DataErrors& errors,
                       std::vector<PendingReference>* references, std::set<std::string> ignoredKeys)
    : file_(std::move(file)), errors_(errors), references_(references), ignored_(std::move(ignoredKeys)) {
    if (!root.is_object()) Error(pointer, "expected an object, got " + Describe(root));
    stack_.push_back(Frame{&root, std::move(pointer), {}, root.is_object()});
}

void JsonReader::Error(const std::string& pointer, std::string message) {
    errors_.push_back({DataPaths::Relative(file_), pointer, std::move(message)});
}

void JsonReader::CheckUnknown(const Frame& f) {
    if (!f.isObject || !f.checkUnknown) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        if (f.seen.count(it.key()) || (&f == &stack_.front() && ignored_.count(it.key()))) continue;
        Error(f.pointer + "/" + Escape(it.key()), "unknown field '" + it.key() + "'");
    }
}

void JsonReader::Finish() {
    if (!stack_.empty()) CheckUnknown(stack_.front());
}

const json* JsonReader::Child(const char* name, const FieldLimits& limits, std::string& pointer) {
    Frame& f = stack_.back();
    if (!name) {  // a list element: the frame itself
        pointer = f.pointer;
        return f.node;
    }
    pointer = f.pointer + "/" + Escape(name);
    if (!f.isObject) return nullptr;
    f.seen.insert(name);
    auto it = f.node->find(name);
    if (it == f.node->end()) {
        if (limits.required) Error(pointer, std::string("missing required field '") + name + "'");
        return nullptr;
    }
    return &*it;
}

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
    if (integer && (std::floor(d) != d || std::fabs(d) > 2147483647.0)) {
        Error(pointer, "expected an integer" + Limits(limits) + ", got " + Describe(*j));
        return false;
    }
    if (!std::isfinite(d) || d < limits.min || d > limits.max) {
        Error(pointer, "expected a number" + Limits(limits) + ", got " + Describe(*j));
        return false;
    }
    out = d;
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

void JsonReader::Value(const char* name, float& v, const FieldLimits& limits) {
    std::string p;
    double d;
    if (Number(name, d, limits, false, p)) v = static_cast<float>(d);
}

void JsonReader::Value(const char* name, double& v, const FieldLimits& limits) {
    std::string p;
    double d;
    if (Number(name, d, limits, false, p)) v = d;
}

void JsonReader::Value(const char* name, std::string& v, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return;
    if (!j->is_string()) {
        Error(p, "expected a string, got " + Describe(*j));
        return;
    }
    std::string text = j->get<std::string>();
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

bool JsonReader::Vector(const json* j, const std::string& p, float* out, int n) {
    if (!j) return false;
    if (!j->is_array() || static_cast<int>(j->size()) != n) {
        Error(p, "expected an array of " + std::to_string(n) + " numbers, got " + Describe(*j));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const json& e = (*j)[static_cast<size_t>(i)];
        if (!e.is_number() || !std::isfinite(e.get<double>())) {
            Error(p + "/" + std::to_string(i), "expected a number, got " + Describe(e));
            return false;
        }
        out[i] = e.get<float>();
    }
    return true;
}

void JsonReader::Value(const char* name, glm::vec2& v, const FieldLimits& limits) {
    std::string p;
    float f[2];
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
        for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!ok) {
            Error(p, "expected a colour \"#rrggbb\" or an array of 4 numbers, got " + Describe(*j));
            return;
        }
        r = std::stoul(s.substr(1, 2), nullptr, 16);
        g = std::stoul(s.substr(3, 2), nullptr, 16);
        b = std::stoul(s.substr(5, 2), nullptr, 16);
        if (s.size() == 9) a = std::stoul(s.substr(7, 2), nullptr, 16);
        v = glm::vec4(r, g, b, a) / 255.0f;
        return;
    }
    float f[4];
    if (Vector(j, p, f, 4)) v = {f[0], f[1], f[2], f[3]};
}
void JsonReader::Value(const char* name, glm::quat& v, const FieldLimits& limits) {
    std::string p;
    float f[3];
    if (Vector(Child(name, limits, p), p, f, 3)) v = math::Euler(f[0], f[1], f[2]);
}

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

void JsonReader::Reference(const char* name, RefSlot slot, const FieldLimits& limits) {
    std::string p;
    const json* j = Child(name, limits, p);
    if (!j) return;
    if (j->is_null()) {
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
    if (n < limits.min || n > limits.max) {
        Error(p, "expected a list of" + Limits(limits) + " entries, got " + std::to_string(j->size()));
        return false;
    }
    count = j->size();
    stack_.push_back(Frame{j, p, {}, false});
    return true;
}

void JsonReader::EnterIndex(size_t index) {
    const Frame& list = stack_.back();
    const json& e = (*list.node)[index];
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
    if (stack_.size() <= 1) return;
    CheckUnknown(stack_.back());
    stack_.pop_back();
}

// Writer

JsonWriter::JsonWriter() : root_(json::object()) { stack_.push_back(&root_); }

json& JsonWriter::Slot(const char* name) {
    json& top = *stack_.back();
    return name ? top[name] : top;
}

void JsonWriter::Value(const char* name, bool& v, const FieldLimits&) { Slot(name) = v; }
void JsonWriter::Value(const char* name, int& v, const FieldLimits&) { Slot(name) = v; }
void JsonWriter::Value(const char* name, float& v, const FieldLimits&) { Slot(name) = v; }
void JsonWriter::Value(const char* name, double& v, const FieldLimits&) { Slot(name) = v; }
void JsonWriter::Value(const char* name, std::string& v, const FieldLimits&) { Slot(name) = v; }
void JsonWriter::Value(const char* name, glm::vec2& v, const FieldLimits&) { Slot(name) = {v.x, v.y}; }
void JsonWriter::Value(const char* name, glm::vec3& v, const FieldLimits&) { Slot(name) = {v.x, v.y, v.z}; }
void JsonWriter::Value(const char* name, glm::vec4& v, const FieldLimits&) {
    Slot(name) = {v.x, v.y, v.z, v.w};
}
void JsonWriter::Value(const char* name, glm::quat& v, const FieldLimits&) {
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
    Slot(name) = v;
}
void JsonWriter::Reference(const char* name, RefSlot slot, const FieldLimits&) {
    GameObject* o = slot.get ? slot.get() : nullptr;
    if (!o) {
        Slot(name) = nullptr;
        return;
    }
    std::string id = o->id.empty() ? o->name : o->id;
    bool component = slot.targetType != "GameObject" && slot.targetType != "Transform";
    Slot(name) = "#" + id + (component ? "/" + slot.targetType : "");
}
bool JsonWriter::EnterList(const char* name, size_t&, const FieldLimits&) {
    json& s = Slot(name);
    s = json::array();
    stack_.push_back(&s);
    return true;
}
void JsonWriter::EnterIndex(size_t) {
    json& list = *stack_.back();
    list.push_back(json());
    stack_.push_back(&list.back());
}
bool JsonWriter::EnterObject(const char* name, const FieldLimits&) {
    json& s = Slot(name);
    s = json::object();
    stack_.push_back(&s);
    return true;
}
void JsonWriter::Leave() {
    if (stack_.size() > 1) stack_.pop_back();
}

}  // namespace platform
