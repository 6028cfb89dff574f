/*
 * Turns a time point into a fixed 20-character UTC text and back. Encode drops the fraction of a
 * second, so a round trip can return a slightly earlier moment. Decode checks the length and
 * separators first, then the digits, then the ranges, and gives nothing at the first failure.
 */
#include "game/ui/DailyTime.h"

#include <cstdio>

namespace Orvane::DailyTime {

using namespace std::chrono;

std::string Encode(system_clock::time_point moment) {
    // floor rounds towards the past even before 1970, so the time left after taking off the day is
    // never negative.
    const auto secs = floor<seconds>(moment);
    const auto day = floor<days>(secs);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{secs - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return text;
}

namespace {
// The digits at [at, at + n) as a number; false when one is not a digit.
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
    // The caller must have checked the length, as the index is not tested here. Signs and spaces
    // are refused; "12" builds 1, then 1 * 10 + 2 = 12.
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
}  // namespace

std::optional<system_clock::time_point> Decode(const std::string& s) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' ||
        s[19] != 'Z')
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
        !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not. A leap
    // second written as 60 is refused.
    if (!ymd.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{mi} + seconds{se};
}

}  // namespace Orvane::DailyTime
