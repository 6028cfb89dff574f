#pragma once
// The field list of a component or record, written once and used for loading from JSON, writing
// back (template copies, debug prints) and validation. A type lists its fields in `Describe`:
//
//   void MissionHandler::Describe(platform::Fields& f) {
//       f.Field("startIndicator", startIndicator);
//       f.Field("maxWaves", maxWaves, {.min = 0, .doc = "number of waves"});
//       f.Field("waves", waves);                 // a list of records with their own Describe
//       f.Field("indicator", indicator);         // Ref<GameObject>: "#markerId"
//       f.Field("UI", UI);                       // Ref<GamePlayUI>: "#hud/GamePlayUI"
//   }
//
// Supported field types: bool, int, float, double, std::string, enums with a registered name
// table, glm::vec2/3/4, glm::quat (written as Euler degrees), Ref<GameObject>, Ref<Transform>,
// Ref<SomeComponent>, records with a `Describe(Fields&)` member, std::vector of any of these, and
// std::array of any of these (a list of exactly that many), std::map<std::string, T> (an object whose
// keys are free: behaviour arguments), and records that may be written as one bare string (a record
// with `static constexpr auto kBareString = &Record::member;`, a behaviour given by its type name).
// Values written as one of a set of names (SDL key names, "float"/"int") use `Named`; a field that
// may be written in more than one shape (a mask name or a list of bones) asks `Peek` first.
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumTable.h"

namespace platform {

struct FieldLimits {
    double min = -HUGE_VAL;  // inclusive limits for numbers (list sizes for lists, lengths for strings)
    double max = HUGE_VAL;
    bool aboveMin = false;  // min itself is refused too (a sensitivity > 0)
    bool required = false;  // a missing field is an error instead of keeping the default
    const char* doc = "";   // unit and meaning, shown by the data checker
    // For a string naming a data file: the folder it must exist in ("templates" for an object
    // template, "anim" for a controller); the loader refuses a name with no such file.
    const char* assetFolder = nullptr;
    // A string field that also takes a number or true/false and keeps its JSON text ("0.5", "true").
    bool scalarText = false;
};

// The names a `Named` field may be written as. `find` gives the value of a name, `name` the name of a
// value (for writing); `expected` completes "expected ..." in a refusal.
struct NameLookup {
    std::string expected;
    std::function<std::optional<int>(std::string_view)> find;
    std::function<std::string(int)> name;

    // Names from a fixed table: by name only, never by number.
    static NameLookup Table(std::vector<std::pair<std::string, int>> names);
};

// The JSON shape of a field, for fields written in more than one shape.
enum class JsonShape { Absent, Null, Bool, Number, String, List, Object };

// How a reference field is filled: the expected target kind and how to set it from an object.
struct RefSlot {
    std::string targetType;                // "GameObject", "Transform" or a registered component type name
    std::function<bool(GameObject*)> set;  // false when the object lacks the expected component
    std::function<GameObject*()> get;
};

class Fields {
public:
    enum class Mode { Read, Write, Inspect };
    virtual ~Fields() = default;
    virtual Mode mode() const = 0;

    template <class T>
    void Field(const char* name, T& value, const FieldLimits& limits = {}) {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, int> || std::is_same_v<U, float> ||
                      std::is_same_v<U, double> || std::is_same_v<U, std::string> ||
                      std::is_same_v<U, glm::vec2> || std::is_same_v<U, glm::vec3> ||
                      std::is_same_v<U, glm::vec4> || std::is_same_v<U, glm::quat>) {
            Value(name, value, limits);
        } else if constexpr (std::is_enum_v<U>) {
            int v = static_cast<int>(value);
            EnumValue(name, v, EnumTable<U>::Names(), EnumTable<U>::TypeName(), limits);
            value = static_cast<U>(v);
        } else if constexpr (IsRef<U>::value) {
            ReferenceField(name, value, limits);
        } else if constexpr (IsVector<U>::value) {
            ListField(name, value, limits);
        } else if constexpr (IsArray<U>::value) {
            ArrayField(name, value, limits);
        } else if constexpr (IsMap<U>::value) {
            MapField(name, value, limits);
        } else {
            static_assert(HasDescribe<U>::value, "field type is not supported by the data loader");
            if constexpr (HasBareString<U>::value) {
                if (mode() == Mode::Read && Peek(name) == JsonShape::String) {
                    Field(name, value.*U::kBareString, {.min = 1});
                    return;
                }
            }
            if (EnterObject(name, limits)) {
                value.Describe(*this);
                Leave();
            }
        }
    }

    // A record whose alternatives differ in which one of `keys` it holds ({"frame": 3, "tap": "Jump"}
    // or {"frame": 3, "axis": "Vertical", "value": 1}): the index of the key present, then the record
    // lists that alternative's fields. Read: -1 (and one error) when none or more than one is there,
    // and the record's other keys are then not reported. Write: `current`.
    virtual int OneOf(std::initializer_list<const char*> keys, int current) = 0;

    // A value written as one of `names` into an int, an enum or a std::vector of either.
    template <class T>
    void Named(const char* name, T& value, const NameLookup& names, const FieldLimits& limits = {}) {
        if constexpr (IsVector<T>::value) {
            size_t n = value.size();
            if (!EnterList(name, n, limits)) return;
            if (mode() == Mode::Read) value.resize(n);
            for (size_t i = 0; i < value.size(); ++i) {
                EnterIndex(i);
                Named(nullptr, value[i], names);
                Leave();
            }
            Leave();
        } else if constexpr (std::is_enum_v<T>) {
            int v = static_cast<int>(value);
            NamedValue(name, v, names, limits);
            value = static_cast<T>(v);
        } else {
            static_assert(std::is_same_v<T, int>, "a named field is an int, an enum or a list of them");
            NamedValue(name, value, names, limits);
        }
    }

    // Read: the shape of the field as written, claiming it (it is then no unknown field). Other
    // modes: Absent, so a record writes the shape its own values call for.
    virtual JsonShape Peek(const char* name) = 0;
    // Read: reports a problem of the record's own making at the field (`name` null: the record
    // itself), "what was expected" in `message`; `withValue` adds ", got <the value>".
    virtual void Problem(const char* name, const std::string& message, bool withValue = false) = 0;

protected:
    // Backends implement these; `name` is null for the elements of a list.
    virtual void Value(const char* name, bool& v, const FieldLimits& limits) = 0;
    virtual void Value(const char* name, int& v, const FieldLimits& limits) = 0;
    virtual void Value(const char* name, float& v, const FieldLimits& limits) = 0;
    virtual void Value(const char* name, double& v, const FieldLimits& limits) = 0;
    virtual void Value(const char* name, std::string& v, const FieldLimits& limits) = 0;
    virtual void Value(const char* name, glm::vec2& v, const FieldLimits& limits) = 0;
    virtual void Value(const char* name, glm::vec3& v, const FieldLimits& limits) = 0;
    virtual void Value(const char* name, glm::vec4& v, const FieldLimits& limits) = 0;
    virtual void Value(const char* name, glm::quat& v, const FieldLimits& limits) = 0;
    virtual void EnumValue(const char* name, int& v, const std::vector<std::pair<std::string, int>>& names,
                           const char* typeName, const FieldLimits& limits) = 0;
    virtual void NamedValue(const char* name, int& v, const NameLookup& names, const FieldLimits& limits) = 0;
    virtual void Reference(const char* name, RefSlot slot, const FieldLimits& limits) = 0;
    // Lists: EnterList gives the element count (read: from the data; write: the current size) and
    // returns false when the field is absent; then EnterIndex/Leave around each element.
    virtual bool EnterList(const char* name, size_t& count, const FieldLimits& limits) = 0;
    virtual void EnterIndex(size_t index) = 0;
    virtual bool EnterObject(const char* name, const FieldLimits& limits) = 0;
    virtual void Leave() = 0;
    // Read: the keys of the object just entered, in file order; other modes: none.
    virtual std::vector<std::string> MemberKeys() = 0;

    // The registered type name of a component type, for reference checks.
    static std::string ComponentTypeName(const std::type_info& type);

private:
    template <class T>
    struct IsRef : std::false_type {};
    template <class T>
    struct IsRef<Ref<T>> : std::true_type {};
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class T>
    struct IsArray : std::false_type {};
    template <class T, size_t N>
    struct IsArray<std::array<T, N>> : std::true_type {};
    template <class T>
    struct IsMap : std::false_type {};
    template <class T, class C, class A>
    struct IsMap<std::map<std::string, T, C, A>> : std::true_type {};
    template <class T, class = void>
    struct HasBareString : std::false_type {};
    template <class T>
    struct HasBareString<T, std::void_t<decltype(T::kBareString)>> : std::true_type {};
    template <class T, class = void>
    struct HasDescribe : std::false_type {};
    template <class T>
    struct HasDescribe<T, std::void_t<decltype(std::declval<T&>().Describe(std::declval<Fields&>()))>>
        : std::true_type {};

    template <class T>
    void ReferenceField(const char* name, Ref<T>& ref, const FieldLimits& limits) {
        RefSlot slot;
        if constexpr (std::is_same_v<T, GameObject>) {
            slot.targetType = "GameObject";
            slot.set = [&ref](GameObject* o) {
                ref = Ref<GameObject>(o);
                return true;
            };
            slot.get = [&ref]() { return ref.get(); };
        } else if constexpr (std::is_same_v<T, Transform>) {
            slot.targetType = "Transform";
            slot.set = [&ref](GameObject* o) {
                ref = o ? o->transformRef() : Ref<Transform>();
                return true;
            };
            slot.get = [&ref]() { return ref ? &ref->gameObject() : nullptr; };
        } else {
            slot.targetType = ComponentTypeName(typeid(T));
            slot.set = [&ref](GameObject* o) {
                if (!o) {
                    ref.reset();
                    return true;
                }
                T* c = o->GetComponent<T>();
                ref = Ref<T>(c);
                return c != nullptr;
            };
            slot.get = [&ref]() { return ref ? &ref->gameObject() : nullptr; };
        }
        Reference(name, std::move(slot), limits);
    }

    template <class T, class A>
    void ListField(const char* name, std::vector<T, A>& list, const FieldLimits& limits) {
        size_t n = list.size();
        if (!EnterList(name, n, limits)) return;
        if (mode() == Mode::Read) list.resize(n);
        for (size_t i = 0; i < list.size(); ++i) {
            EnterIndex(i);
            if constexpr (std::is_same_v<T, bool>) {
                bool b = list[i];
                Field(nullptr, b);
                list[i] = b;
            } else {
                Field(nullptr, list[i]);
            }
            Leave();
        }
        Leave();
    }

    // `limits` apply to every value; the keys are free.
    template <class T, class C, class A>
    void MapField(const char* name, std::map<std::string, T, C, A>& map, const FieldLimits& limits) {
        if (!EnterObject(name, {.required = limits.required})) return;
        std::vector<std::string> keys;
        if (mode() == Mode::Read) {
            keys = MemberKeys();
            map.clear();
        } else {
            for (auto& entry : map) keys.push_back(entry.first);
        }
        FieldLimits each = limits;
        each.required = false;
        for (const std::string& key : keys) Field(key.c_str(), map[key], each);
        Leave();
    }

    template <class T, size_t N>
    void ArrayField(const char* name, std::array<T, N>& list, const FieldLimits& limits) {
        FieldLimits exactly = limits;
        exactly.min = exactly.max = static_cast<double>(N);
        size_t n = N;
        if (!EnterList(name, n, exactly)) return;  // a reader accepts exactly N entries
        for (size_t i = 0; i < N; ++i) {
            EnterIndex(i);
            Field(nullptr, list[i]);
            Leave();
        }
        Leave();
    }
};

}  // namespace platform
