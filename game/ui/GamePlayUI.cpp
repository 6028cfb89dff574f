#include "game/ui/GamePlayUI.h"

#include <cmath>
#include <cstdint>

#include <spdlog/spdlog.h>

#include "game/core/GameController.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace Orvane {

namespace {
constexpr float kMessageHideDelay = 10.0f;  // seconds

std::string Trim(const std::string& s) {
    const char* ws = " \t\n\r\f\v";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
}  // namespace

GamePlayUI::GamePlayUI() {
    Handles("HideMessageBox", &GamePlayUI::HideMessageBox);
    static const bool registered = [] {
        platform::World::AtWorldEnd([] { TimerEvent.Clear(); });
        return true;
    }();
    (void)registered;
}

void GamePlayUI::Awake() {
    if (GameController* gc = GameController::Instance()) gc->gameplayUI = this;
}

void GamePlayUI::ActiveUI(Type type) {
    currentType_ = type;
    spdlog::debug("HUD state {}", static_cast<int>(type));
}

void GamePlayUI::ShowMessage(const std::string& title, const std::string& detail, bool isHide) {
    CancelInvoke("HideMessageBox");
    msgTitle_ = Trim(title);
    msgText_ = Trim(detail);
    messageVisible_ = true;
    spdlog::info("HUD message: {} / {}", msgTitle_, msgText_);
    if (isHide) Invoke("HideMessageBox", kMessageHideDelay);
}

void GamePlayUI::HideMessageBox() { messageVisible_ = false; }

void GamePlayUI::ShowEnemyKill(int current, int max) {
    enemyKillFill_ = max > 0 ? platform::math::Clamp01(static_cast<float>(current) / static_cast<float>(max)) : 0.0f;
    enemyKillText_ = platform::math::PadNumber(static_cast<float>(current), 2) + " / " +
                     platform::math::PadNumber(static_cast<float>(max), 2);
}

void GamePlayUI::StartTimer(float totalTime) {
    if (currentState_ == TimerState::Continue && TimerEvent.HasSubscribers()) {
        currentState_ = TimerState::Next;
        TimerEvent.Raise(TimerState::Next);
    }
    isTimerStoped_ = false;
    maxTime_ = totalTime;
    if (TimerEvent.HasSubscribers()) {
        currentState_ = TimerState::Continue;
        TimerEvent.Raise(TimerState::Continue);
    }
    StartRoutine("Countdown", Countdown());
}

void GamePlayUI::StopTimer() { isTimerStoped_ = true; }

platform::Routine GamePlayUI::Countdown() {
    if (!(world().time().time > 0)) co_await platform::WaitUntil([this] { return world().time().time > 0; });
    tempTime_ = world().time().time;
    for (;;) {
        currentTime_ = maxTime_ - static_cast<float>(world().time().time - tempTime_);
        ShowTimerText(currentTime_);
        // The time is shown before the stop flag is looked at, so a stop is noticed one frame later.
        if (currentTime_ <= 0 || isTimerStoped_) break;
        co_await platform::WaitFrame();
    }
    if (TimerEvent.HasSubscribers()) {
        currentState_ = isTimerStoped_ ? TimerState::Stop : TimerState::Completed;
        TimerEvent.Raise(currentState_);
    }
    ShowTimerText(0);
}

void GamePlayUI::ShowTimerText(float timeSec) {
    // A time span rounded to the millisecond; whole hours are dropped, seconds are cut, not rounded.
    double ms = std::isfinite(timeSec) ? std::round(static_cast<double>(timeSec) * 1000.0) : 0.0;
    int64_t total = static_cast<int64_t>(ms);
    int64_t minutes = (total / 60000) % 60;
    int64_t seconds = (total / 1000) % 60;
    timerText_ = platform::math::PadNumber(static_cast<float>(minutes), 2) + " : " +
                 platform::math::PadNumber(static_cast<float>(seconds), 2);
    timerVisible_ = timeSec > 0;
}

}  // namespace Orvane
