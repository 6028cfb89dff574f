/*
 * Sorts a curve's keys once, then answers point and area queries from them. Integrate samples
 * Evaluate at both bounds and at the keys between them, so the two share the same linear segments
 * and flat ends.
 */
#include "platform/anim/FloatCurve.h"

#include <algorithm>

namespace platform {

FloatCurve::FloatCurve(std::vector<CurveKey> k) : keys(std::move(k)) {
    // Stable, so keys that share a time keep the order they were given in, which decides the value
    // on each side of a step.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

FloatCurve FloatCurve::Constant(float value) { return FloatCurve({{0.0f, value}}); }

float FloatCurve::Evaluate(float t) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    auto hi =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    if (span <= 0.0f) {
        return hi->value;
    }
    const float u = (t - lo->time) / span;
    return lo->value + (hi->value - lo->value) * u;
}

float FloatCurve::Integrate(float from, float to) const {
    if (keys.empty() || to <= from) {
        return 0.0f;
    }
    // Piecewise linear: trapezoids between the key times that fall inside the interval are exact.
    float sum = 0.0f;
    float a = from;
    float va = Evaluate(a);
    for (const CurveKey& k : keys) {
        if (k.time <= a) {
            continue;
        }
        if (k.time >= to) {
            break;
        }
        const float vk = Evaluate(k.time);
        sum += (k.time - a) * (va + vk) * 0.5f;
        a = k.time;
        va = vk;
    }
    // Closes the stretch after the last inner key. For keys 3.2 at 0, 3.2 at 0.7 and 0.6 at 1,
    // integrating 0 to 1 gives 2.24 in the loop plus 0.57 here, 2.81.
    sum += (to - a) * (va + Evaluate(to)) * 0.5f;
    return sum;
}

}  // namespace platform
