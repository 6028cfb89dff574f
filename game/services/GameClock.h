#pragma once
// The wall clock the daily features read (the free spin, the daily bonus, crates and loot, the
// advert cap). Tests and the `--clock-offset` option replace it so days pass without waiting; every
// reader asks Now() each time instead of keeping its own clock.
#include <chrono>
#include <functional>
#include <utility>

namespace Orvane {

class GameClock {
public:
    using Source = std::function<std::chrono::system_clock::time_point()>;

    static std::chrono::system_clock::time_point Now() {
        const Source& s = Current();
        return s ? s() : std::chrono::system_clock::now();
    }
    // An empty source puts the system clock back.
    static void Set(Source source) { Current() = std::move(source); }
    static void Reset() { Current() = nullptr; }

private:
    static Source& Current() {
        static Source source;
        return source;
    }
};

}  // namespace Orvane
