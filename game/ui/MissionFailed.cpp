/*
 * Presents a lost mission in timed steps and then stops game time. OnEnable connects the buttons
 * and starts two routines, so the figures advance over later frames while the screen is already
 * usable. SetDetail takes the mission first, since the event text and the enemy figure both read
 * currentMission.
 */
#include "game/ui/MissionFailed.h"

#include "game/core/Generic.h"
#include "game/core/SoundController.h"
#include "game/services/AdsManager.h"
#include "game/ui/ButtonHook.h"
#include "platform/core/World.h"

namespace Orvane::GamePlay {

namespace {
constexpr float kCountRate = 300;       // figures per second
constexpr float kFirstFigureDelay = 2;  // seconds
constexpr float kFreezeDelay = 10;      // seconds after the times
}  // namespace

MissionFailed::MissionFailed() { rate_ = kCountRate; }

void MissionFailed::Describe(platform::Fields& f) { ResultScreen::Describe(f); }

void MissionFailed::OnEnable() {
    // The handlers belong to the base class, so the object pointer is cast to match the class of
    // the member function.
    ButtonHook::Connect(homeButton, static_cast<ResultScreen*>(this), &ResultScreen::OnHomeButtonClick);
    ButtonHook::Connect(replayButton, static_cast<ResultScreen*>(this), &ResultScreen::OnReplayButtonClick);
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Click);
    StartRoutine("SetDetail", SetDetail());
    StartRoutine("ObjectAnimation", ObjectAnimation());
    if (SoundController* s = SoundController::Instance())
        s->PlayMusic(SoundController::SoundType::MissionFailed);
    if (AdsManager* ads = AdsManager::Instance()) ads->OnGameFail();
    FocusFirst(replayButton);
}

platform::Routine MissionFailed::SetDetail() {
    // Cleared on each run, because the screen may be enabled again after an earlier run finished.
    detailDone_ = false;
    TakeMission();
    Generic* g = Generic::Instance();
    // Without a game state the failure is reported as an assault one.
    bool sniper = g && g->gameData.gameType == Enum::GameType::Sniper;
    AdsManager::CustomEvent(sniper ? "Failed_Sniper" : "Failed_Assualt");
    AdsManager::SetEvent("Game Failed NO :" + std::to_string(currentMission.No));
    co_await platform::Wait(kFirstFigureDelay);
    co_await CountUp(totalEnemies, &totalEnemiesText_, static_cast<float>(currentMission.Enemy));
    WriteTimes();
    co_await platform::Wait(kFreezeDelay);
    detailDone_ = true;
    // This stops time for the whole world, not just this screen, so it comes after the last wait.
    world().time().timeScale = 0;
}

}  // namespace Orvane::GamePlay
