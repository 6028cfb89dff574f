#pragma once
// Names of an enumeration's members for the data loader and debug prints. Register once per enum
// (usually right under its declaration):
//
//   ORVANE_ENUM_NAMES(Orvane::Enum::GameType, "GameType", {{"Assualt", 0}, {"Sniper", 1}});
//
// Data may give a member by name or by value.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

template <class E>
struct EnumTable {
    static const std::vector<std::pair<std::string, int>>& Names() {
        static const std::vector<std::pair<std::string, int>> none;
        return none;
    }
    static const char* TypeName() { return "enum"; }
};

// The member's name, or its number when the table has none.
template <class E>
std::string EnumName(E value) {
    for (auto& [name, v] : EnumTable<E>::Names())
        if (v == static_cast<int>(value)) return name;
    return std::to_string(static_cast<int>(value));
}

}  // namespace platform

#define ORVANE_ENUM_NAMES(EnumType, NameText, ...)                                     \
    template <>                                                                        \
    struct platform::EnumTable<EnumType> {                                             \
        static const std::vector<std::pair<std::string, int>>& Names() {               \
            static const std::vector<std::pair<std::string, int>> names = __VA_ARGS__; \
            return names;                                                              \
        }                                                                              \
        static const char* TypeName() { return NameText; }                             \
    }
