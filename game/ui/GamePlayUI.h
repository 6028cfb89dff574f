#pragma once
// The gameplay scene's heads-up display. It switches whole groups of widgets between the eight HUD
// states, runs the one mission countdown with its state event, and offers the small services the
// mission, player and weapon code call: the self-hiding message box, the kill counter, the reload
// widget and hint, a generic action button, the shoulder switch and the pause button. Once the
// mission's opening is over it shows the briefing (the mission's text, or its objective) under the
// message box for a few seconds, fading out. When created
// it becomes the world's HUD (Current) and announces itself (Registering) to the gameplay controller.
// Every widget reference is scene data and may be
// missing; a call whose widget is missing does nothing to the screen, but the accessors at the end
// still say what the HUD would show, so headless runs and tests can read it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/EnumTable.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace Orvane {

class ProgressUI;

class GamePlayUI : public platform::Component {
public:
    enum class Type {
        Player = 0,
        SkyDiver = 1,
        Intro = 2,
        BombPlant = 3,
        GamePaused = 4,
        MissionComplete = 5,
        MissionFail = 6,
        Inventory = 7
    };
    enum class TimerState { Normal = 0, Stop = 1, Continue = 2, Completed = 3, Next = 4 };

    // The widgets one HUD state shows and hides. Several groups may share a state; an element may sit
    // in the lists of several groups.
    struct UIGroup {
        std::string name;  // for people reading the scene only
        Type type = Type::Player;
        std::vector<platform::Ref<platform::GameObject>> activeList;
        std::vector<platform::Ref<platform::GameObject>> deactiveList;
        void Describe(platform::Fields& f);
    };

    struct TimerDetail {
        float maxTime = 10;     // seconds of the running countdown
        double tempTime = 0;    // game clock when the countdown began, seconds
        float currentTime = 0;  // kept for the data layout; the live value is GamePlayUI::currentTime()
    };

    GamePlayUI();

    // The one mission countdown's state changes, shared by every subscriber in the world.
    static platform::Event<TimerState>& TimerEvent();
    // The generic action button was pressed.
    static platform::Event<>& onClick();
    // A HUD woke: the gameplay controller keeps it as its gameplayUI.
    static platform::Event<GamePlayUI*>& Registering();
    // The shoulder-choice dialog picked a side for the player controller: 0 right, 1 left.
    static platform::Event<int>& ShoulderChosen();
    // The HUD that woke last in this world (null without one): the player and the missions show
    // their messages on it.
    static GamePlayUI* Current();

    // Switches the HUD state: for every group of that state, in list order, hides its deactiveList
    // then shows its activeList. Groups of other states are left as they are.
    void ActiveUI(Type type);
    Type currentType() const { return currentType_; }
    // Shows a message with both strings trimmed; with isHide it hides itself after 10 s (the named
    // delayed call "HideMessageBox"), unless a later message cancelled that first.
    void ShowMessage(const std::string& title, const std::string& detail, bool isHide);
    // The kill counter: "03 / 12" with the bar at a quarter.
    void ShowEnemyKill(int current, int max);
    void ShowReloadHint(bool show);
    void WeaponReload(bool isActive);
    // Bound to the shoulder-choice dialog: `value` true puts the camera over the right shoulder, false
    // over the left; the dialog closes and the tutorial's Controls step is done.
    void SwitchShoulder(bool value);
    void OnPausedButtonClick();
    void OnResumeButtonClick();
    // Puts `sprite` (a data/textures name; empty keeps the current picture) on the generic button and
    // shows or hides it. Pressing it raises onClick.
    void ShowButton(const std::string& sprite, bool isShow);
    void OnGenericButtonClick();
    // Starts (or restarts) the countdown of `totalTime` seconds of game time. A countdown that was
    // still running is reported as Next to the subscribers of that moment, then the new one as Continue.
    void StartTimer(float totalTime);
    // Ends the countdown; Stop is reported at its next check.
    void StopTimer();
    // Shows a time as "mm : ss" in the timer widget; 0 or less hides the widget.
    void ShowTimerText(float timeSec);
    // Shows the briefing for kBriefingHold seconds, then fades it out over kBriefingFade seconds.
    void ShowBriefing(const std::string& title, const std::string& text);
    // What the briefing says for the running mission: the mission's own text, else its objective
    // from the kill counter ("Eliminate all 6 gangsters"); empty when there is nothing to say.
    std::string BriefingText() const;

    void Awake() override;
    void Start() override;
    // Escape (or the pad's start) pauses on-foot play and resumes it, as the pause button does: a
    // mouse that is looking around has no pointer to press that button with.
    void Update() override;
    void Describe(platform::Fields& f) override;

    // Scene data: the widgets.
    platform::Ref<platform::GameObject> genericButton;
    platform::Ref<platform::Image> iconImage;  // the generic button's icon; its own image when unset
    std::vector<UIGroup> _UIList;
    platform::Ref<platform::GameObject> controlsDialog;
    platform::Ref<platform::GameObject> reloading;
    platform::Ref<platform::GameObject> reloadHints;
    platform::Ref<ProgressUI> enemyKill;
    platform::Ref<platform::GameObject> msgBox;
    platform::Ref<platform::Text> msgTitle;
    platform::Ref<platform::Text> msgText;
    platform::Ref<platform::GameObject> TimerObject;
    platform::Ref<platform::Text> timerText_;  // "timerText" in scene data
    platform::Ref<platform::GameObject> pauseButton;
    // Until the pause screen brings its own buttons, the HUD's pause panel resumes on-foot play.
    platform::Ref<platform::GameObject> resumeButton;
    platform::Ref<platform::GameObject> leftShoulderButton;  // the dialog's two choices
    platform::Ref<platform::GameObject> rightShoulderButton;
    platform::Ref<platform::GameObject> briefingBox;  // faded through its CanvasGroup when it has one
    platform::Ref<platform::Text> briefingTitle;
    platform::Ref<platform::Text> briefingText;

    static constexpr float kBriefingHold = 4;  // seconds fully shown
    static constexpr float kBriefingFade = 1;  // seconds of fading out

    // What the widgets show (or would show when they are missing).
    bool messageVisible() const { return messageVisible_; }
    const std::string& messageTitle() const { return msgTitle_; }
    const std::string& messageText() const { return msgText_; }
    const std::string& enemyKillText() const { return enemyKillText_; }
    float enemyKillFill() const { return enemyKillFill_; }
    bool timerVisible() const { return timerVisible_; }
    const std::string& timerText() const { return timerString_; }
    bool reloadHintVisible() const { return reloadHintVisible_; }
    bool reloadingVisible() const { return reloadingVisible_; }
    bool genericButtonVisible() const { return genericButtonVisible_; }
    const std::string& genericButtonSprite() const { return genericButtonSprite_; }
    TimerState currentState() const { return currentState_; }
    float currentTime() const { return currentTime_; }  // seconds left, as last computed
    const TimerDetail& timerDetail() const { return _timerDetail; }
    bool briefingVisible() const { return briefingVisible_; }
    const std::string& briefingTitleShown() const { return briefingTitle_; }
    const std::string& briefingTextShown() const { return briefingText_; }
    float briefingAlpha() const { return briefingAlpha_; }  // 0..1

private:
    void HideMessageBox();
    void ConnectButtons();
    void ChooseLeftShoulder();
    void ChooseRightShoulder();
    platform::Routine Countdown();
    void OnOpeningOver();
    platform::Routine Briefing();
    void SetBriefingAlpha(float alpha);
    void HideBriefing();
    void EndBriefing();

    Type currentType_ = Type::Player;
    bool messageVisible_ = false;
    std::string msgTitle_;
    std::string msgText_;
    std::string enemyKillText_;
    float enemyKillFill_ = 0;
    bool timerVisible_ = false;
    std::string timerString_;
    bool reloadHintVisible_ = false;
    bool reloadingVisible_ = false;
    bool genericButtonVisible_ = false;
    std::string genericButtonSprite_;
    TimerDetail _timerDetail;
    float timeSpan_ = 0;     // the last time shown, seconds
    float currentTime_ = 0;  // seconds left
    bool isTimerStoped_ = false;
    TimerState currentState_ = TimerState::Normal;
    int enemyKillMax_ = 0;  // the kill counter's target, the mission's enemy count
    bool briefed_ = false;  // the briefing was shown in this scene
    bool briefingVisible_ = false;
    std::string briefingTitle_;
    std::string briefingText_;
    float briefingAlpha_ = 0;
};

}  // namespace Orvane

ORVANE_ENUM_NAMES(Orvane::GamePlayUI::Type, "GamePlayUI.Type",
                  {{"Player", 0},
                   {"SkyDiver", 1},
                   {"Intro", 2},
                   {"BombPlant", 3},
                   {"GamePaused", 4},
                   {"MissionComplete", 5},
                   {"MissionFail", 6},
                   {"Inventory", 7}});
ORVANE_ENUM_NAMES(Orvane::GamePlayUI::TimerState, "GamePlayUI.TimerState",
                  {{"Normal", 0}, {"Stop", 1}, {"Continue", 2}, {"Completed", 3}, {"Next", 4}});
