/*
 * Decides in Awake whether the free spin is due, from a day number, a claimed flag and a time kept
 * in Prefs. The answer stays in isSpinAvailable and is not worked out again by the clock while the
 * object lives. Using the spin goes through UpdateNextDay, which first updates the members and
 * then lets AdvanceStoredDay move the stored day and time on.
 */
#include "game/ui/DailySpinManager.h"

#include <spdlog/spdlog.h>

#include "game/services/GameClock.h"
#include "game/ui/DailyTime.h"
#include "platform/store/Prefs.h"

namespace Orvane {

using platform::Prefs;

std::string DailySpinManager::ClaimedKey(int day) { return kDayKey + std::to_string(day) + "isClaimed"; }

void DailySpinManager::Describe(platform::Fields&) {}

void DailySpinManager::Awake() {
    currentDay = Prefs::GetInt(kDayKey, 1);
    isClaimed = Prefs::GetInt(ClaimedKey(currentDay), 0) != 0;
    currentDate = GameClock::Now();
    if (Prefs::GetInt(kStartedKey, 0) == 0) {
        Prefs::SetString(kTimeKey, DailyTime::Encode(currentDate));
        Prefs::SetInt(kStartedKey, 1);
        isSpinAvailable = true;
        return;
    }
    auto stored = DailyTime::Decode(Prefs::GetString(kTimeKey));
    if (!stored) {
        // A moment that cannot be read must not lock the spin away for good.
        spdlog::warn("daily spin: the stored moment \"{}\" is unreadable; the free spin is due",
                     Prefs::GetString(kTimeKey));
        // Exactly 24 hours back gives 86400 seconds, which the strict test below no longer counts
        // as less than a day.
        oldDate = currentDate - std::chrono::hours(24);
    } else {
        oldDate = *stored;
    }
    // Whole seconds, matching the stored text: 86399 seconds after the stored moment the spin is
    // not due, at 86400 it is.
    difference = std::chrono::floor<std::chrono::seconds>(currentDate - oldDate);
    if (difference < std::chrono::hours(24)) {
        isSpinAvailable = false;
    } else if (isClaimed) {
        isSpinAvailable = false;
        UpdateNextDay();
    } else {
        isSpinAvailable = true;
    }
}

void DailySpinManager::consumeTodaysBonus() {
    Prefs::SetInt(ClaimedKey(currentDay), 1);
    isClaimed = true;
    isSpinAvailable = false;
}

void DailySpinManager::UpdateNextDay() {
    consumeTodaysBonus();
    currentDay = AdvanceStoredDay();
}

int DailySpinManager::AdvanceStoredDay() {
    // Works from the stored day, so no instance is needed. With 3 stored,
    // "DailyLoginDay3isClaimed" is set and 4 is both written and returned.
    const int day = Prefs::GetInt(kDayKey, 1);
    Prefs::SetInt(ClaimedKey(day), 1);
    Prefs::SetInt(kDayKey, day + 1);
    Prefs::SetString(kTimeKey, DailyTime::Encode(GameClock::Now()));
    return day + 1;
}

}  // namespace Orvane
