#pragma once
// The wall clock of the daily features (the loot store's box, the daily spin and bonus, the advert
// cap). Everything that asks "which day is it" reads Now(), so a test moves the calendar with Set()
// instead of sleeping, and Reset() gives the system clock back.
#include <chrono>
#include <functional>
#include <utility>

namespace Orvane {

class GameClock {
public:
    using Source = std::function<std::chrono::system_clock::time_point()>;

    static std::chrono::system_clock::time_point Now() {
        const Source& source = Slot();
        return source ? source() : std::chrono::system_clock::now();
    }
    static void Set(Source source) { Slot() = std::move(source); }
    static void Reset() { Slot() = nullptr; }

private:
    static Source& Slot() {
        static Source source;
        return source;
    }
};

}  // namespace Orvane
