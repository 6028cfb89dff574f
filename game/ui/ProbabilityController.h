#pragma once
// The weighted draw of the spin wheel: each segment comes up with its percentage divided by the sum
// of all percentages. A table whose chances add up to more than 100 % is refused (logged, no
// result), as is an empty one.
#include <vector>

#include "game/ui/DailySpinData.h"

namespace platform {
class Random;
}

namespace Orvane {

class ProbabilityController {
public:
    static constexpr int kNoResult = -1;

    // Sorts `items` in place by chance, highest first, and draws one: the index refers to the sorted
    // array. kNoResult when the draw fails.
    static int ChoiceRandom(std::vector<BonusItem>& items, platform::Random& random);
    // An index of `probability` (chances 0..1 each), or kNoResult for an empty list or a total above 1.
    static int GetRandom(const std::vector<float>& probability, platform::Random& random);
    // The same with the uniform number `unit` (0..1) given: the pick for r = unit x total.
    static int GetRandom(const std::vector<float>& probability, float unit);
};

}  // namespace Orvane
