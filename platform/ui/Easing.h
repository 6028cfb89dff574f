#pragma once
// The easing curves of the tweens, and the game's integer easing codes as stored in its screens
// (1 linear, 2..31 the in / out / in-out families, 37 ping-pong...). Every curve gives exactly 0 at
// t = 0 and exactly 1 at t = 1; back and elastic overshoot in between.
#include "platform/data/EnumTable.h"

namespace platform {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = int(Ease::InOutBounce) + 1;

enum class LoopType { Restart, PingPong };

struct EaseCode {
    Ease ease = Ease::Linear;
    bool pingPong = false;  // the code asks for a back-and-forth loop (37)
    bool known = true;      // false: not a code of the table (read as linear)
};

// Eased progress for t in [0, 1] (clamped).
float Evaluate(Ease ease, float t);
// The game's easing number to a curve (and loop kind).
EaseCode EaseFromCode(int code);

}  // namespace platform

ORVANE_ENUM_NAMES(platform::Ease, "Ease",
                  {{"Linear", 0},      {"InQuad", 1},     {"OutQuad", 2},     {"InOutQuad", 3},
                   {"InCubic", 4},     {"OutCubic", 5},   {"InOutCubic", 6},  {"InQuart", 7},
                   {"OutQuart", 8},    {"InOutQuart", 9}, {"InQuint", 10},    {"OutQuint", 11},
                   {"InOutQuint", 12}, {"InSine", 13},    {"OutSine", 14},    {"InOutSine", 15},
                   {"InExpo", 16},     {"OutExpo", 17},   {"InOutExpo", 18},  {"InCirc", 19},
                   {"OutCirc", 20},    {"InOutCirc", 21}, {"InBack", 22},     {"OutBack", 23},
                   {"InOutBack", 24},  {"InElastic", 25}, {"OutElastic", 26}, {"InOutElastic", 27},
                   {"InBounce", 28},   {"OutBounce", 29}, {"InOutBounce", 30}});
ORVANE_ENUM_NAMES(platform::LoopType, "LoopType", {{"Restart", 0}, {"PingPong", 1}});
