/*
 * Drives the gameplay HUD: calls such as ShowMessage record what should be seen in plain members
 * and then pass it to the widgets that exist. Awake publishes the HUD in the world's shared state
 * and subscribes to the end of the opening, which leads through BriefingText and ShowBriefing to
 * the fading routine. ActiveUI alone changes currentType_, which Update reads to choose between
 * pausing and resuming. The Countdown routine shares _timerDetail, isTimerStoped_ and
 * currentState_ with StartTimer and StopTimer, and reports its end through TimerEvent.
 */
#include "game/ui/GamePlayUI.h"

#include <cmath>
#include <cstdint>

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/inventory/InstantPurchase.h"
#include "game/services/AdsManager.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/GameBox.h"
#include "game/ui/ProgressUI.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane {

namespace {
constexpr float kMessageHideDelay = 10.0f;  // seconds

// Cuts whitespace at both ends and keeps it inside. Text made only of whitespace comes back empty,
// which lets BriefingText treat a blank Detail as missing; without the npos test, substr would
// throw on such text.
std::string Trim(const std::string& s) {
    const char* ws = " \t\n\r\f\v";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

void SetShown(const platform::Ref<platform::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}
}  // namespace

void GamePlayUI::UIGroup::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("type", type);
    f.Field("activeList", activeList);
    f.Field("deactiveList", deactiveList);
}

// The name must match the string ShowMessage gives to Invoke and CancelInvoke, since the delayed
// call finds the method by it.
GamePlayUI::GamePlayUI() { Handles("HideMessageBox", &GamePlayUI::HideMessageBox); }

namespace {
struct HudEvents {
    platform::Event<GamePlayUI::TimerState> timerEvent;
    platform::Event<> onClick;
    platform::Event<GamePlayUI*> registering;
    platform::Event<int> shoulderChosen;
    platform::Ref<GamePlayUI> current;
};
}  // namespace

platform::Event<GamePlayUI::TimerState>& GamePlayUI::TimerEvent() {
    return platform::CurrentState<HudEvents>().timerEvent;
}
platform::Event<>& GamePlayUI::onClick() { return platform::CurrentState<HudEvents>().onClick; }
platform::Event<GamePlayUI*>& GamePlayUI::Registering() {
    return platform::CurrentState<HudEvents>().registering;
}
platform::Event<int>& GamePlayUI::ShoulderChosen() {
    return platform::CurrentState<HudEvents>().shoulderChosen;
}
GamePlayUI* GamePlayUI::Current() { return platform::CurrentState<HudEvents>().current.get(); }

void GamePlayUI::OnOpeningOver() {
    // A double tap on the briefing card or a skip can end the opening twice: one briefing a scene.
    if (briefed_) return;
    // Set before the text is known, so a mission without a briefing also counts as done and a
    // second end of the opening does not look again.
    briefed_ = true;
    const std::string text = BriefingText();
    if (text.empty()) {
        spdlog::debug("HUD: the mission has no briefing to show");
        return;
    }
    const int missionNo = GameSession::Current().missionNo;
    // Mission number 3 gives "Mission 3", and 0 or less gives plain "Mission". The mission's own
    // title replaces this unless it is blank or just "Mission", which would lose the number.
    std::string title = missionNo > 0 ? "Mission " + std::to_string(missionNo) : std::string("Mission");
    if (Generic* g = Generic::Instance())
        if (const std::string t = Trim(g->gameData.SelectedMission().Title); !t.empty() && t != "Mission")
            title = t;
    ShowBriefing(title, text);
}

// The mission's own text wins over the objective. The objective needs enemyKillMax_, so
// ShowEnemyKill must have run with the mission's target before the opening ends; with a target of
// 0 and no own text there is no briefing.
std::string GamePlayUI::BriefingText() const {
    if (!GameSession::Current().hasMission) return {};
    if (Generic* g = Generic::Instance())
        if (std::string own = Trim(g->gameData.SelectedMission().Detail); !own.empty()) return own;
    if (enemyKillMax_ == 1) return "Eliminate the gangster";
    if (enemyKillMax_ > 1) return "Eliminate all " + std::to_string(enemyKillMax_) + " gangsters";
    return {};
}

void GamePlayUI::ShowBriefing(const std::string& title, const std::string& text) {
    briefingTitle_ = Trim(title);
    briefingText_ = Trim(text);
    if (briefingTitle) briefingTitle->SetText(briefingTitle_);
    if (briefingText) briefingText->SetText(briefingText_);
    briefingVisible_ = true;
    // Alpha goes back to 1 before the box is shown, because EndBriefing leaves it at 0 after an
    // earlier briefing.
    SetBriefingAlpha(1);
    SetShown(briefingBox, true);
    spdlog::info("HUD briefing: {} / {}", briefingTitle_, briefingText_);
    StartRoutine("Briefing", Briefing());
}

platform::Routine GamePlayUI::Briefing() {
    co_await platform::Wait(kBriefingHold);
    // The fade follows frame time, so its length does not depend on the frame rate: 0.25 s into
    // the one-second fade, alpha is 0.75. The loop can end short of zero, and EndBriefing then
    // sets it exactly.
    for (float faded = 0; faded < kBriefingFade; faded += world().time().deltaTime) {
        SetBriefingAlpha(1 - faded / kBriefingFade);
        co_await platform::WaitFrame();
    }
    EndBriefing();
}

// Without a CanvasGroup only the stored value fades; the box itself stays fully drawn until
// EndBriefing hides it.
void GamePlayUI::SetBriefingAlpha(float alpha) {
    briefingAlpha_ = platform::math::Clamp01(alpha);
    if (briefingBox)
        if (auto* group = briefingBox->GetComponent<platform::CanvasGroup>()) group->alpha = briefingAlpha_;
}

void GamePlayUI::HideBriefing() {
    if (!briefingVisible_) return;
    // The routine is stopped first, or a fade still under way would go on setting the alpha of a
    // briefing that has ended.
    StopRoutine("Briefing");
    EndBriefing();
}

// The common end of a finished fade and an early hide. It does not stop the routine, because
// Briefing calls it from inside that routine.
void GamePlayUI::EndBriefing() {
    briefingVisible_ = false;
    SetBriefingAlpha(0);
    SetShown(briefingBox, false);
}

void GamePlayUI::Describe(platform::Fields& f) {
    f.Field("genericButton", genericButton);
    f.Field("iconImage", iconImage);
    f.Field("_UIList", _UIList);
    f.Field("controlsDialog", controlsDialog);
    f.Field("reloading", reloading);
    f.Field("reloadHints", reloadHints);
    f.Field("enemyKill", enemyKill);
    f.Field("msgBox", msgBox);
    f.Field("msgTitle", msgTitle);
    f.Field("msgText", msgText);
    f.Field("TimerObject", TimerObject);
    f.Field("timerText", timerText_);
    f.Field("pauseButton", pauseButton);
    f.Field("resumeButton", resumeButton);
    f.Field("leftShoulderButton", leftShoulderButton);
    f.Field("rightShoulderButton", rightShoulderButton);
    f.Field("briefingBox", briefingBox);
    f.Field("briefingTitle", briefingTitle);
    f.Field("briefingText", briefingText);
}

void GamePlayUI::Awake() {
    // Set before Registering is raised, so a handler that asks for Current() already gets this
    // HUD.
    world().State<HudEvents>().current = this;
    Registering().Raise(this);
    // The advert manager parents its pop-ups under this HUD and shows the top banner. It hears both
    // by message, so a scene without adverts (or an advert manager without them) simply ignores it.
    if (auto* ads = world().FindObjectOfType<AdsManager>()) {
        ads->gameObject().SendMessage("SetCanvas", gameObject().name);
        ads->gameObject().SendMessage("ShowBannerTop");
    }
    ConnectButtons();
    GameSession::Current().openingOver.Add(this, &GamePlayUI::OnOpeningOver);
}

void GamePlayUI::Start() { ConnectButtons(); }

void GamePlayUI::ConnectButtons() {
    // Awake and Start both connect: a HUD added in code gets its buttons after Awake. Listeners are
    // keyed by (owner, method), so the second pass adds nothing twice.
    ButtonHook::Connect(pauseButton, this, &GamePlayUI::OnPausedButtonClick);
    ButtonHook::Connect(resumeButton, this, &GamePlayUI::OnResumeButtonClick);
    ButtonHook::Connect(genericButton, this, &GamePlayUI::OnGenericButtonClick);
    ButtonHook::Connect(leftShoulderButton, this, &GamePlayUI::ChooseLeftShoulder);
    ButtonHook::Connect(rightShoulderButton, this, &GamePlayUI::ChooseRightShoulder);
}

void GamePlayUI::ActiveUI(Type type) {
    currentType_ = type;
    // The briefing belongs to on-foot play; pause, result and camera screens are not read through it.
    if (type != Type::Player) HideBriefing();
    for (const UIGroup& g : _UIList) {
        if (g.type != type) continue;
        // Hiding comes first, so an element in both lists of a group ends up shown. Between groups
        // of the same state the later one in _UIList decides.
        for (const auto& o : g.deactiveList) SetShown(o, false);
        for (const auto& o : g.activeList) SetShown(o, true);
    }
    spdlog::debug("HUD state {}", static_cast<int>(type));
}

void GamePlayUI::ShowMessage(const std::string& title, const std::string& detail, bool isHide) {
    // Drops the hide still pending from an earlier message. Without this, a message shown 7 s
    // after a self-hiding one would vanish after 3 s.
    CancelInvoke("HideMessageBox");
    msgTitle_ = Trim(title);
    msgText_ = Trim(detail);
    messageVisible_ = true;
    if (msgTitle) msgTitle->SetText(msgTitle_);
    if (msgText) msgText->SetText(msgText_);
    SetShown(msgBox, true);
    spdlog::info("HUD message: {} / {}", msgTitle_, msgText_);
    if (isHide) Invoke("HideMessageBox", kMessageHideDelay);
}

// The texts are kept, so messageText() still returns the last message once the box is hidden.
void GamePlayUI::HideMessageBox() {
    messageVisible_ = false;
    SetShown(msgBox, false);
}

void GamePlayUI::ShowEnemyKill(int current, int max) {
    enemyKillMax_ = max;
    // The casts keep the division from being an integer one, where 3 of 12 would give 0. A count
    // above the target, such as 15 of 12, still fills the bar only to 1, and a target of 0 or less
    // gives an empty bar without dividing.
    enemyKillFill_ =
        max > 0 ? platform::math::Clamp01(static_cast<float>(current) / static_cast<float>(max)) : 0.0f;
    enemyKillText_ = ProgressUI::CountText(static_cast<float>(current), static_cast<float>(max));
    if (enemyKill) enemyKill->Show(static_cast<float>(current), static_cast<float>(max), true);
}

void GamePlayUI::ShowReloadHint(bool show) {
    reloadHintVisible_ = show;
    SetShown(reloadHints, show);
}

void GamePlayUI::WeaponReload(bool isActive) {
    reloadingVisible_ = isActive;
    SetShown(reloading, isActive);
}

void GamePlayUI::SwitchShoulder(bool value) {
    // The player controller takes the side as 0 (right) or 1 (left).
    ShoulderChosen().Raise(int(!value));
    SetShown(controlsDialog, false);
    GameSession::Current().tutorialStepDone.Raise(TutorialStep::Controls);
}

// The value is negated on the way to the controller, so the left choice passes false.
void GamePlayUI::ChooseLeftShoulder() { SwitchShoulder(false); }
void GamePlayUI::ChooseRightShoulder() { SwitchShoulder(true); }

void GamePlayUI::Update() {
    if (!platform::Input::GetButtonDown("Cancel")) return;
    if (GameSession::Current().gameEnd) return;
    if (GameBox::AnyOpen()) return;                     // the box takes this back press (GameBox::LateUpdate)
    if (Inventory::InstantPurchase::AnyOpen()) return;  // so does the instant offer
    // The else matters: OnPausedButtonClick changes currentType_ to GamePaused, so a separate
    // second test would resume in the same key press. In the other HUD states the key does nothing
    // here.
    if (currentType_ == Type::Player)
        OnPausedButtonClick();
    else if (currentType_ == Type::GamePaused)
        OnResumeButtonClick();
}

void GamePlayUI::OnPausedButtonClick() { ActiveUI(Type::GamePaused); }

void GamePlayUI::OnResumeButtonClick() { ActiveUI(Type::Player); }

void GamePlayUI::ShowButton(const std::string& sprite, bool isShow) {
    // Looked up on first need and then kept. A button without an Image leaves iconImage unset, and
    // the next call tries again.
    if (!iconImage && genericButton) iconImage = genericButton->GetComponent<platform::Image>();
    if (!sprite.empty()) {
        genericButtonSprite_ = sprite;
        if (iconImage) iconImage->sprite = sprite;
    }
    genericButtonVisible_ = isShow;
    SetShown(genericButton, isShow);
}

void GamePlayUI::OnGenericButtonClick() { onClick().Raise(); }

void GamePlayUI::StartTimer(float totalTime) {
    // Continue here means that a countdown was announced and has not reported its end. After
    // Completed or Stop no Next is raised. The state is stored before each Raise, so a handler
    // that reads currentState() sees the new value.
    if (currentState_ == TimerState::Continue && TimerEvent().HasSubscribers()) {
        currentState_ = TimerState::Next;
        TimerEvent().Raise(TimerState::Next);
    }
    // Clears a stop left from before, which would otherwise end the new countdown at its first
    // check.
    isTimerStoped_ = false;
    _timerDetail.maxTime = totalTime;
    if (TimerEvent().HasSubscribers()) {
        currentState_ = TimerState::Continue;
        TimerEvent().Raise(TimerState::Continue);
    }
    StartRoutine("Countdown", Countdown());
}

void GamePlayUI::StopTimer() { isTimerStoped_ = true; }

platform::Routine GamePlayUI::Countdown() {
    // The start time is taken only once the game clock has moved past 0, so a countdown requested
    // before that begins with its full time.
    if (!(world().time().time > 0)) co_await platform::WaitUntil([this] { return world().time().time > 0; });
    _timerDetail.tempTime = world().time().time;
    for (;;) {
        // The time left comes from the clock on each pass and not from summed frame times, so no
        // error builds up. The subtraction is done in double and only then narrowed: with maxTime
        // 90, a start at 100 and the clock at 130.5, 59.5 s are left.
        currentTime_ = _timerDetail.maxTime - static_cast<float>(world().time().time - _timerDetail.tempTime);
        ShowTimerText(currentTime_);
        // The time is shown before the stop flag is looked at, so a stop is noticed one frame later.
        if (currentTime_ <= 0 || isTimerStoped_) break;
        co_await platform::WaitFrame();
    }
    if (TimerEvent().HasSubscribers()) {
        // The stop flag decides, so a countdown that is stopped and runs out at the same check
        // reports Stop.
        currentState_ = isTimerStoped_ ? TimerState::Stop : TimerState::Completed;
        TimerEvent().Raise(currentState_);
    }
    // Zero hides the widget even when a stop left time over. currentTime_ is not reset and keeps
    // the value from the last check.
    ShowTimerText(0);
}

// NaN and infinity are turned into 0 because converting them to an integer is undefined.
void GamePlayUI::ShowTimerText(float timeSec) {
    // A time span rounded to the millisecond; whole hours are dropped, seconds are cut, not rounded.
    double ms = std::isfinite(timeSec) ? std::round(static_cast<double>(timeSec) * 1000.0) : 0.0;
    int64_t total = static_cast<int64_t>(std::fabs(ms));
    // 75.9996 s rounds to 76000 ms and reads "01 : 16", while 75.5 s reads "01 : 15". For 3700 s
    // the 61 minutes wrap to 1, giving "01 : 40".
    int64_t minutes = (total / 60000) % 60;
    int64_t seconds = (total / 1000) % 60;
    timeSpan_ = timeSec;
    timerString_ = platform::math::PadNumber(static_cast<float>(minutes), 2) + " : " +
                   platform::math::PadNumber(static_cast<float>(seconds), 2);
    // Tests the time itself and not the text, so with 0.3 s left the widget still shows "00 : 00".
    timerVisible_ = timeSec > 0;
    if (timerText_) timerText_->SetText(timerString_);
    SetShown(TimerObject, timerVisible_);
}

}  // namespace Orvane
