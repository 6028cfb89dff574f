#include "game/ui/ProbabilityController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/Random.h"

namespace Orvane {

namespace {
// A table of percentages that add up to 100 sums to a little above 1 in floats.
constexpr float kTotalSlack = 1e-4f;
}  // namespace

int ProbabilityController::ChoiceRandom(std::vector<BonusItem>& items, platform::Random& random) {
    std::stable_sort(items.begin(), items.end(),
                     [](const BonusItem& a, const BonusItem& b) { return b < a; });
    std::vector<float> p;
    p.reserve(items.size());
    for (const BonusItem& b : items) p.push_back(b.Percent());
    return GetRandom(p, random);
}

int ProbabilityController::GetRandom(const std::vector<float>& probability, platform::Random& random) {
    return GetRandom(probability, random.Value());
}

int ProbabilityController::GetRandom(const std::vector<float>& probability, float unit) {
    if (probability.empty()) {
        spdlog::error("spin wheel: there is nothing to draw from");
        return kNoResult;
    }
    // In floats, as the chances are: a boundary value (r = 0.5 of 50/30/20) falls on its own side.
    float total = 0;
    for (float p : probability) total += p;
    if (total > 1 + kTotalSlack) {
        spdlog::error("Overall probability is greater than 1");
        return kNoResult;
    }
    float r = std::clamp(unit, 0.0f, 1.0f) * total;
    for (size_t i = 0; i < probability.size(); ++i) {
        if (r <= probability[i]) return static_cast<int>(i);
        r -= probability[i];
    }
    return static_cast<int>(probability.size()) - 1;
}

}  // namespace Orvane
