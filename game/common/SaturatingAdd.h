#pragma once
// Totals that only ever add (cash, experience, statistics) saturate at the int limits instead of
// wrapping, so a huge reward or a long-lived profile can never turn a balance negative.
#include <cstdint>
#include <limits>

namespace Orvane {

inline int SaturatingAdd(int total, int value) {
    int64_t sum = static_cast<int64_t>(total) + value;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace Orvane
