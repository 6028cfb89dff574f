#pragma once
// The argument a message by name carries ("Death", animation events): nothing, a number or text.
#include <string>
#include <variant>

namespace platform {

using MessageArg = std::variant<std::monostate, int, float, std::string>;

inline float MessageFloat(const MessageArg& a) {
    if (auto f = std::get_if<float>(&a)) return *f;
    if (auto i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0;
}
inline int MessageInt(const MessageArg& a) {
    if (auto i = std::get_if<int>(&a)) return *i;
    if (auto f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return 0;
}
inline std::string MessageString(const MessageArg& a) {
    if (auto s = std::get_if<std::string>(&a)) return *s;
    return {};
}

}  // namespace platform
