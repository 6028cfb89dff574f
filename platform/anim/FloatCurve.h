#pragma once
// A keyed float over a clip's normalised time (0..1), linearly interpolated and held flat outside its
// keys. Clips use it for named curves, keyed root-motion speeds and turn rates.

#include <vector>

namespace platform {

struct CurveKey {
    float time = 0.0f;  // normalised clip time, 0..1
    float value = 0.0f;
};

class FloatCurve {
public:
    FloatCurve() = default;
    explicit FloatCurve(std::vector<CurveKey> keys);
    static FloatCurve Constant(float value);

    float Evaluate(float normalisedTime) const;
    // Integral of the curve over [from, to] in normalised time (from <= to, both within 0..1).
    float Integrate(float from, float to) const;
    bool Empty() const { return keys.empty(); }
    const std::vector<CurveKey>& Keys() const { return keys; }

private:
    std::vector<CurveKey> keys;  // sorted by time
};

}  // namespace platform
