/*
 * Maps progress to eased progress and turns integer codes into curves. Evaluate deals with the
 * ends and everything outside them, and passes only values strictly between 0 and 1 to Raw, which
 * holds one formula per curve. EaseFromCode is separate: it looks up a curve and a loop flag but
 * evaluates nothing, so its caller passes the resulting ease to Evaluate.
 */
#include "platform/ui/Easing.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas of the same steepness, joined where each reaches 1. Since n equals d squared, the
// first hits 1 at t = 1/d, about 0.364. The next ones dip to 0.75, 0.9375 and 0.984375, at the t
// that is subtracted in each branch, so n, d and those offsets have to change together.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Does no clamping of its own, and the circ curves would take the root of a negative number
// outside 0 to 1.
float Raw(Ease e, float t) {
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    const float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The in-out curves run the in shape at double speed to 0.5, then its mirror image:
            // here t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            // At t = 0 this would be 2^-10, about 0.001, which is why Evaluate answers the ends
            // itself.
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack:
            // As c3 is c1 + 1, the curve still ends at 1. It first dips below zero: t = 0.5 gives
            // about -0.088.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            // Both halves give 0.5 at t = 0.5 whatever c2 is, so the overshoot can be changed
            // without a jump in the middle.
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            // The sine repeats every 0.3 of t while the power of two makes it grow. The 10.75
            // shift puts the sine at -1 when t = 1, so the curve arrives at 1.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce:
            // The out bounce with time and value both reversed, so the small bounces come first.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half squeezes a whole bounce curve into half the time and half the height; the
            // two meet at 0.5.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is none of the enumerators, which then acts as linear.
    return t;
}
}  // namespace

// A NaN fails the first comparison and so gives 0 instead of spreading into the caller's values.
float Evaluate(Ease e, float t) {
    // The ends are exact for every curve (expo and elastic would miss them by a hair).
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Raw(e, t);
}

EaseCode EaseFromCode(int code) {
    // The table of the game's screens: 1 linear, then quad, cubic, quart, quint, sine, expo and
    // circ as out / in / in-out for quad and in / out / in-out after it, then bounce, back, elastic.
    static const Ease kTable[] = {
        Ease::Linear,                                           // 0 unused
        Ease::Linear,                                           // 1
        Ease::OutQuad,   Ease::InQuad,     Ease::InOutQuad,     // 2-4
        Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,    // 5-7
        Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,    // 8-10
        Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,    // 11-13
        Ease::InSine,    Ease::OutSine,    Ease::InOutSine,     // 14-16
        Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo,     // 17-19
        Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,     // 20-22
        Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,   // 23-25
        Ease::InBack,    Ease::OutBack,    Ease::InOutBack,     // 26-28
        Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,  // 29-31
    };
    EaseCode r;
    // The code is the table index itself, so the order of the rows must not change: code 2 is
    // OutQuad, while code 5 is InCubic. Codes 0 to 31 end here, and negative ones go on to the
    // default case.
    if (code >= 0 && code < int(std::size(kTable))) {
        r.ease = kTable[code];
        return r;
    }
    switch (code) {
        // Gives the same curve as code 30.
        case 32:
            r.ease = Ease::OutElastic;
            break;  // spring: a damped overshoot
        case 35:    // once
        case 36:
            r.ease = Ease::Linear;
            break;  // clamp
        case 37:
            r.pingPong = true;
            break;  // ping-pong, linear
        // Codes such as 33, 34 or -1 keep the linear default, and the flag lets the caller tell
        // them from a real linear code.
        default:
            r.known = false;
            break;
    }
    return r;
}

}  // namespace platform
