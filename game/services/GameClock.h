#pragma once
// The wall clock the game's timed features read (daily rewards, crates, the spacing of interstitial
// adverts). Tests set a clock of their own to move days or minutes without sleeping.
#include <chrono>
#include <functional>
#include <utility>

namespace Orvane {

class GameClock {
public:
    using Source = std::function<std::chrono::system_clock::time_point()>;

    static std::chrono::system_clock::time_point Now() {
        const Source& s = source();
        return s ? s() : std::chrono::system_clock::now();
    }
    static void Set(Source clock) { source() = std::move(clock); }
    static void Reset() { source() = nullptr; }

private:
    static Source& source() {
        static Source s;
        return s;
    }
};

}  // namespace Orvane
