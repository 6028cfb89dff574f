#pragma once
// Placeholder until the gameplay HUD is built: the HUD state, the self-hiding message box, the kill
// counter and the one mission countdown with its state event, without any widgets. It registers
// itself with the gameplay controller when created. The countdown is the real one: the mission
// handler and the hostage rescue depend on its event sequence.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/data/EnumTable.h"

namespace Orvane {

class GamePlayUI : public platform::Component {
public:
    enum class Type { Player = 0, SkyDiver = 1, Intro = 2, BombPlant = 3, GamePaused = 4, MissionComplete = 5, MissionFail = 6, Inventory = 7 };
    enum class TimerState { Normal = 0, Stop = 1, Continue = 2, Completed = 3, Next = 4 };

    GamePlayUI();

    // The one mission countdown's state changes, shared by every subscriber in the process.
    static inline platform::Event<TimerState> TimerEvent;

    // Switches the HUD state.
    void ActiveUI(Type type);
    Type currentType() const { return currentType_; }
    // Shows a message with both strings trimmed; with isHide it hides itself after 10 s, unless a
    // later message replaced it first.
    void ShowMessage(const std::string& title, const std::string& detail, bool isHide);
    // The kill counter: "03 / 12".
    void ShowEnemyKill(int current, int max);
    // Starts (or restarts) the countdown of `totalTime` seconds of game time. A countdown that was
    // still running is reported as Next to the subscribers of that moment, then the new one as Continue.
    void StartTimer(float totalTime);
    // Ends the countdown; Stop is reported at its next check.
    void StopTimer();
    // Shows a time as "mm : ss" in the timer widget; 0 or less hides the widget.
    void ShowTimerText(float timeSec);

    void Awake() override;

    // What the widgets would show.
    bool messageVisible() const { return messageVisible_; }
    const std::string& messageTitle() const { return msgTitle_; }
    const std::string& messageText() const { return msgText_; }
    const std::string& enemyKillText() const { return enemyKillText_; }
    float enemyKillFill() const { return enemyKillFill_; }
    bool timerVisible() const { return timerVisible_; }
    const std::string& timerText() const { return timerText_; }
    TimerState currentState() const { return currentState_; }
    float currentTime() const { return currentTime_; }  // seconds left, as last computed

private:
    void HideMessageBox();
    platform::Routine Countdown();

    Type currentType_ = Type::Player;
    bool messageVisible_ = false;
    std::string msgTitle_;
    std::string msgText_;
    std::string enemyKillText_;
    float enemyKillFill_ = 0;
    bool timerVisible_ = false;
    std::string timerText_;
    float maxTime_ = 10;      // seconds of the running countdown
    double tempTime_ = 0;     // game clock when the countdown began
    float currentTime_ = 0;   // seconds left
    bool isTimerStoped_ = false;
    TimerState currentState_ = TimerState::Normal;
};

}  // namespace Orvane

ORVANE_ENUM_NAMES(Orvane::GamePlayUI::Type, "GamePlayUI.Type",
                  {{"Player", 0}, {"SkyDiver", 1}, {"Intro", 2}, {"BombPlant", 3}, {"GamePaused", 4},
                   {"MissionComplete", 5}, {"MissionFail", 6}, {"Inventory", 7}});
ORVANE_ENUM_NAMES(Orvane::GamePlayUI::TimerState, "GamePlayUI.TimerState",
                  {{"Normal", 0}, {"Stop", 1}, {"Continue", 2}, {"Completed", 3}, {"Next", 4}});
