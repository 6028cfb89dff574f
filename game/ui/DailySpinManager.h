#pragma once
// The free spin's day rule, on an always-active object of the menu scene. It decides once, when it
// is created, whether today's free spin is on offer: at the first start it is; later only once a
// whole day has passed since the moment stored by the first start or the last free spin. The spin
// screen asks it and, after a free spin, calls UpdateNextDay, which moves the next free spin at least
// 24 hours on. Reads the wall clock through GameClock.
#include <chrono>
#include <string>

#include "platform/core/Component.h"

namespace Orvane {

class DailySpinManager : public platform::Component {
public:
    static constexpr const char* kDayKey = "DailyLoginDay";
    static constexpr const char* kTimeKey = "DailyLoginTime";
    static constexpr const char* kStartedKey = "DailyLoginStarted";
    // "DailyLoginDay" + day + "isClaimed": 1 once that day's free spin was used.
    static std::string ClaimedKey(int day);

    void Awake() override;
    void Describe(platform::Fields& f) override;

    // Today's spin was used, the day counter moves on, and the next one is due a day from now.
    void UpdateNextDay();
    void consumeTodaysBonus();
    // The same for the profile alone, when the manager is already gone (a scene closed mid-spin):
    // today's spin claimed, the day counter moved on, the next spin a day from now. Returns the new day.
    static int AdvanceStoredDay();

    int currentDay = 1;
    bool isClaimed = false;
    bool isSpinAvailable = false;
    std::chrono::system_clock::time_point currentDate, oldDate;
    std::chrono::seconds difference{0};
};

}  // namespace Orvane
