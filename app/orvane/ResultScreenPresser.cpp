/*
 * Carries a run of missions from one result screen to the next. For each new GameController,
 * Update() calls Begin() once, waits for an outcome, records it through Report(), and then keeps
 * trying PressNext() until the button takes an event. After that it waits for the next scene's
 * controller, which starts the cycle again. The length of played_ is the run's position, so each
 * mission must be reported exactly once. A loss, the last mission or a wait that runs out sets
 * done_.
 */
#include "ResultScreenPresser.h"

#include <cstdio>

#include <spdlog/spdlog.h>

#include "HeadlessBot.h"
#include "MissionOutcome.h"
#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/ui/MissionCompleted.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace {
// Seconds of real time a player gives the success screen to offer its "next" button.
constexpr float kNextButtonPatience = 20;

// Prefers a bot still playing, or one that fell, over one that finished normally, so a fresh bot
// wins over the previous mission's. The fallback covers a mission whose only bot has finished;
// callers allow for null.
HeadlessBot* Bot(platform::World& world) {
    for (HeadlessBot* bot : world.FindObjectsOfType<HeadlessBot>())
        if (!bot->Finished() || bot->Down()) return bot;
    return world.FindObjectOfType<HeadlessBot>();
}
}  // namespace

void ResultScreenPresser::Pointer::Drain(std::vector<platform::UIInputEvent>& out) {
    if (player) player->Drain(out);
    own.Drain(out);
}

void ResultScreenPresser::Setup(std::string campaign, int first, int last,
                                platform::UIInputSource* playerInput) {
    campaign_ = std::move(campaign);
    first_ = first;
    last_ = last;
    pointer_.player = playerInput;
}

bool ResultScreenPresser::AllWon() const {
    // For missions 3 to 5 this needs three results. A run that stopped after winning only mission
    // 3 is therefore not counted as won, although no entry in played_ is a loss.
    if (static_cast<int>(played_.size()) != last_ - first_ + 1) return false;
    for (const Played& p : played_)
        if (!p.won) return false;
    return true;
}

std::string ResultScreenPresser::SummaryLine() const {
    int won = 0;
    for (const Played& p : played_) won += p.won ? 1 : 0;
    Generic* g = Generic::Instance();
    const bool assault = campaign_ != "sniper";
    char line[200];
    std::snprintf(line, sizeof line, "run of %s missions %d-%d: %d won of %zu played (cash %d, unlocked %d)",
                  campaign_.c_str(), first_, last_, won, played_.size(), g ? g->Cash() : 0,
                  g ? g->GetUnlockMission(assault) : 0);
    return line;
}

// Resets the state kept per mission. The number follows from the results so far: with first_ at 3
// and two missions played, this one is 5. The first mission creates no bot here and uses whichever
// the world already has.
void ResultScreenPresser::Begin(Orvane::GameController& controller) {
    controller_ = &controller;
    mission_ = first_ + static_cast<int>(played_.size());
    startTime_ = Orvane::GameSession::Current().startTime;
    reported_ = pressed_ = false;
    waited_ = 0;
    // The bot of the mission before has finished for good; this mission gets one of its own, fresh.
    if (!played_.empty()) {
        for (HeadlessBot* old : world().FindObjectsOfType<HeadlessBot>()) world().Destroy(old->gameObject());
        platform::GameObject& host = world().Create("HeadlessBot");
        world().DontDestroyOnLoad(host);
        host.AddComponent<HeadlessBot>();
    }
}

// Runs once per mission, guarded by reported_. Without a bot the result still counts, with 0 kills
// and no stats line.
void ResultScreenPresser::Report(bool won) {
    reported_ = true;
    const HeadlessBot* bot = Bot(world());
    Played p;
    p.mission = mission_;
    p.won = won;
    p.seconds = world().time().time - startTime_;
    p.kills = bot ? bot->stats().kills : 0;
    played_.push_back(p);
    std::printf("mission %d (%s): %s after %.1f s of game time\n", mission_, campaign_.c_str(),
                won ? "completed" : "failed", p.seconds);
    if (bot) std::printf("%s\n", bot->StatsLine().c_str());
    // Flushed so that a reader of a redirected output gets each result while the run is still
    // going.
    std::fflush(stdout);
    // In a run of 3 to 5, winning 4 leaves done_ false and Update() goes on to press "next";
    // winning 5 or losing any mission ends the run there.
    if (!won || mission_ >= last_) done_ = true;
}

// Called every frame after a win until an event is queued. Each frame without a usable button adds
// to the wait in WaitForButton().
void ResultScreenPresser::PressNext() {
    auto* screen = world().FindObjectOfType<Orvane::GamePlay::MissionCompleted>();
    auto* ui = world().GetSystem<platform::UISystem>();
    platform::GameObject* next = screen ? screen->nextButton.get() : nullptr;
    auto* button = next ? next->GetComponent<platform::Button>() : nullptr;
    if (!ui || !button || !next->activeInHierarchy() || !button->IsInteractable()) {
        WaitForButton();
        return;
    }
    ui->SetInputSource(&pointer_);
    platform::EventSystem& events = ui->events();
    auto* rect = next->GetComponent<platform::RectTransform>();
    glm::vec2 at{0};
    bool onButton = false;
    if (rect && rect->canvas()) {
        at = rect->canvas()->CanvasToScreen(rect->rect()).center();
        // The click is sent only if the raycast at the button's centre leads to this very button;
        // otherwise something lying over it would receive the click.
        onButton =
            platform::EventSystem::FindHandler<platform::IPointerClickHandler>(events.Raycast(at)) == next;
    }
    if (onButton) {
        pointer_.own.Click(at);
    } else if (events.selected() == next) {
        pointer_.own.Submit();
    } else {
        // Covered, and not the focused button: a player would have to move the focus to it first.
        pointer_.own.Navigate(0, -1);
        // The focus move is only queued here, so a later frame checks whether the button is now
        // selected and submits it then.
        WaitForButton();
        return;
    }
    // From now on Update() only waits. Clearing waited_ gives the next mission its own 20 seconds,
    // whatever the button took to appear.
    pressed_ = true;
    waited_ = 0;
    spdlog::info("run of missions: \"next\" {} after mission {}",
                 onButton ? "clicked at (" + std::to_string(static_cast<int>(at.x)) + ", " +
                                std::to_string(static_cast<int>(at.y)) + ")"
                          : std::string("submitted"),
                 mission_);
}

// Serves both waits, for the button and for the next mission; pressed_ tells which one ran out. It
// counts unscaled time, so a paused game clock does not hold it up. Frames without a
// GameController return from Update() earlier and are not counted.
void ResultScreenPresser::WaitForButton() {
    waited_ += world().time().unscaledDeltaTime;
    if (waited_ < kNextButtonPatience) return;
    const char* why = pressed_ ? "the next mission did not load after \"next\" was pressed"
                               : "the success screen offers no \"next\" button to press";
    std::printf("mission %d (%s): %s; the run ends\n", mission_, campaign_.c_str(), why);
    spdlog::error("run of missions: mission {} was won but {}", mission_, why);
    done_ = true;
}

void ResultScreenPresser::OnDestroy() {
    // The UI must not read from a source that is gone: the player's own input goes back to it.
    if (auto* ui = world().GetSystem<platform::UISystem>()) ui->SetInputSource(pointer_.player);
}

void ResultScreenPresser::Update() {
    if (done_) return;
    Orvane::GameController* controller = Orvane::GameController::Instance();
    if (!controller) return;  // between scenes: the loading screen is up
    // A different controller means a new gameplay scene, so Begin() runs once per mission and
    // before any outcome is read.
    if (controller != controller_.get()) Begin(*controller);
    if (!reported_) {
        const HeadlessBot* bot = Bot(world());
        const MissionOutcome outcome = CurrentMissionOutcome();
        // Tested before the outcome, which stays Running for a commando who is down and would keep
        // the run waiting forever.
        if (bot && bot->Down())
            Report(false);
        else if (outcome != MissionOutcome::Running)
            Report(outcome == MissionOutcome::Completed);
        // The screen was laid out for the first time this frame; its button is pressed from the next.
        return;
    }
    if (!pressed_)
        PressNext();
    else
        WaitForButton();
}
