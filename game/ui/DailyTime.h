#pragma once
// How the daily rewards store a moment: UTC date and time to the second as "2024-05-01T12:00:00Z",
// the same text whatever the locale, so a profile reads back what it wrote on any machine. Anything
// else reads as no moment at all, which the daily rules treat as "a day has passed".
#include <chrono>
#include <optional>
#include <string>

namespace Orvane::DailyTime {

std::string Encode(std::chrono::system_clock::time_point moment);
std::optional<std::chrono::system_clock::time_point> Decode(const std::string& text);

}  // namespace Orvane::DailyTime
