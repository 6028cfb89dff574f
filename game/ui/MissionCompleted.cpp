#include "game/ui/MissionCompleted.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "game/common/MissionBook.h"
#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/core/SoundController.h"
#include "game/meta/AchievementsManager.h"
#include "game/ui/ButtonHook.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"

namespace Orvane::GamePlay {

namespace {
constexpr float kCountRate = 1000;       // figures per second
constexpr float kFirstFigureDelay = 2;   // seconds
constexpr float kFreezeDelay = 5;        // seconds after the last figure
constexpr int kVideoRewardAmount = 100;  // what the advert service is told; the payment is the cash

int SaturatingSum(int a, int b) {
    long long s = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

MissionCompleted::MissionCompleted() { rate_ = kCountRate; }

void MissionCompleted::Describe(platform::Fields& f) {
    ResultScreen::Describe(f);
    f.Field("doubleReward", doubleReward);
    f.Field("nextButton", nextButton);
    f.Field("stars", stars);
    f.Field("sniperMissionCount", sniperMissionCount, {.min = 1, .doc = "missions of the sniper campaign"});
}

int MissionCompleted::Bonus(const MissionRecord& mission) {
    if (mission.No <= 0) return 0;
    return static_cast<int>((static_cast<long long>(mission.Cash) + mission.Xp) / mission.No);
}

bool MissionCompleted::RewardPaid(platform::World& world) { return world.State<GameSession>().rewardPaid; }

bool MissionCompleted::PayReward(platform::World& world) {
    // The reward of a gameplay scene is paid once, whoever pays it first: the screen when it opens,
    // or the controller when the game closes before the screen could open.
    GameSession& session = world.State<GameSession>();
    if (session.rewardPaid) return false;
    session.rewardPaid = true;
    Generic* g = Generic::Instance();
    if (!g) {
        spdlog::warn("mission complete: no game state; the reward is not paid");
        return true;
    }
    const MissionRecord mission = g->gameData.SelectedMission();
    if (Achievements::AchievementsManager* a = Achievements::AchievementsManager::Instance())
        a->UpdateAchievements(Achievements::Type::Survive, 1);
    g->gameData.MissionCompleted(mission.No, g->gameData.gameType == Enum::GameType::Sniper);
    int bonus = Bonus(mission);
    g->SetCash(SaturatingSum(mission.Cash, bonus));
    g->SetXp(mission.Xp);
    spdlog::info("mission {} reward: {} cash + {} bonus, {} XP (cash now {})", mission.No, mission.Cash,
                 bonus, mission.Xp, g->Cash());
    return true;
}

void MissionCompleted::OnEnable() {
    ButtonHook::Connect(homeButton, static_cast<ResultScreen*>(this), &ResultScreen::OnHomeButtonClick);
    ButtonHook::Connect(replayButton, static_cast<ResultScreen*>(this), &ResultScreen::OnReplayButtonClick);
    ButtonHook::Connect(doubleReward, this, &MissionCompleted::OnDoubleRewardClick);
    ButtonHook::Connect(nextButton, this, &MissionCompleted::OnNextButtonClick);
    StartRoutine("SetDetail", SetDetail());
    StartRoutine("ObjectAnimation", ObjectAnimation());
    if (AdsManager* ads = AdsManager::Instance()) ads->OnGameComplete();
    if (SoundController* s = SoundController::Instance())
        s->PlayMusic(SoundController::SoundType::MissionSuccess);
    if (nextButton) nextButton->SetActive(NextMission() > 0);
    FocusFirst(NextMission() > 0 ? nextButton : homeButton);
}

void MissionCompleted::OnDisable() {
    // Closed before the figures were all shown: the reward was paid on opening, nothing is owed. A
    // video still showing pays nothing to a closed screen. Only when listening: a scene being torn
    // down must not make the advert event's state anew.
    if (listening_) AdsManager::OnRewardedVideoCallBack().Remove(this, &MissionCompleted::OnRewardedVideo);
    listening_ = false;
}

platform::Routine MissionCompleted::SetDetail() {
    detailDone_ = false;
    TakeMission();
    cashTarget_ = currentMission.Cash;
    PayReward(world());
    Generic* g = Generic::Instance();
    bool sniper = g && g->gameData.gameType == Enum::GameType::Sniper;
    AdsManager::CustomEvent(sniper ? "Completed_Sniper" : "Completed_Assualt");
    co_await platform::Wait(kFirstFigureDelay);
    co_await CountUp(totalEnemies, &totalEnemiesText_, static_cast<float>(currentMission.Enemy));
    co_await CountUp(xp, &xpText_, static_cast<float>(currentMission.Xp));
    WriteTimes();
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Coins);
    co_await CountUp(cash, &cashText_, static_cast<float>(cashTarget_));
    co_await CountUp(bonusCash, &bonusCashText_, static_cast<float>(Bonus(currentMission)));
    co_await platform::Wait(kFreezeDelay);
    detailDone_ = true;
    world().time().timeScale = 0;
}

void MissionCompleted::OnDoubleRewardClick() {
    AdsManager* ads = AdsManager::Instance();
    // A video that is not loaded is not shown and reports nothing: listening for it would leave this
    // screen to be paid by a later video meant for another.
    if (!ads || !ads->HasRewardedVideo()) return;
    // Keyed by (screen, handler): pressing again while a video shows adds nothing.
    AdsManager::OnRewardedVideoCallBack().Add(this, &MissionCompleted::OnRewardedVideo);
    listening_ = true;
    ads->ShowRewardedVideo(RewardType::Cash, kVideoRewardAmount);
}

void MissionCompleted::OnRewardedVideo(RewardVideoResults result, RewardType type, int) {
    AdsManager::OnRewardedVideoCallBack().Remove(this, &MissionCompleted::OnRewardedVideo);
    listening_ = false;
    if (result != RewardVideoResults::Completed || type != RewardType::Cash) return;
    Generic* g = Generic::Instance();
    if (g) g->SetCash(currentMission.Cash);
    ++doubleRewardsPaid_;
    int doubled = SaturatingSum(currentMission.Cash, currentMission.Cash);
    cashTarget_ = doubled;
    // A cash count-up still running ends on the doubled figure too.
    if (showText == cash && showString_ == &cashText_) maxNumber = static_cast<float>(doubled);
    SetText(cash, cashText_, platform::math::PadNumber(static_cast<float>(doubled), 2));
    AdsManager::CustomEvent("DoubleRewardCompleted");
}

int MissionCompleted::NextMission() const {
    Generic* g = Generic::Instance();
    if (!g) return 0;
    bool assault = g->gameData.gameType == Enum::GameType::Assualt;
    int no = g->gameData.SelectedMission().No;
    int last = assault ? g->gameData.TotalMissions() : sniperMissionCount;
    int next = no + 1;
    if (next > last || next > g->GetUnlockMission(assault)) return 0;
    return next;
}

void MissionCompleted::OnNextButtonClick() {
    int next = NextMission();
    ClosePanel();
    if (AdsManager* ads = AdsManager::Instance()) ads->OnNextButton();
    if (Generic* g = Generic::Instance(); g && next > 0) {
        MissionRecord m = MissionBook::Shared().Find(g->gameData.gameType, next);
        m.IsUnLocked = true;
        g->gameData.SetSelectedMission(m);
    }
    LoadSceneFrom(*this, Loading::kGameplayScene);
}

}  // namespace Orvane::GamePlay
