#include "game/ui/GoingToDie.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/services/AdsManager.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Orvane {

namespace {
constexpr int kVideoRewardAmount = 200;  // what the advert service is told
}

void GoingToDie::Describe(platform::Fields& f) {
    f.Field("Timer", Timer);
    f.Field("watchVideo", watchVideo);
    f.Field("EndTime", EndTime, {.min = 0, .doc = "seconds of game time the revive offer stands"});
}

void GoingToDie::OnEnable() {
    if (GameSession::Current().gameEnd) {
        // The mission ended while the commando fell: there is nothing left to revive for.
        spdlog::debug("revive screen: the mission has ended; not shown");
        gameObject().SetActive(false);
        return;
    }
    ++timesOpened_;
    if (watchVideo)
        if (auto* b = watchVideo->GetComponent<platform::Button>()) {
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(this, &GoingToDie::OnWatchVideoClick);
            b->Select();
        }
    StartRoutine("Counter", Counter());
}

void GoingToDie::OnDisable() {
    // Only when listening: a scene being torn down must not make the advert event's state anew.
    if (listening_) AdsManager::OnRewardedVideoCallBack().Remove(this, &GoingToDie::OnRewardedVideo);
    listening_ = false;
}

platform::Routine GoingToDie::Counter() {
    IsWatchVideo = false;
    tempTime = world().time().time;
    currentTime = 0;
    GameSession::Current().enemyAlert.Raise(false);
    for (;;) {
        currentTime = static_cast<float>(world().time().time - tempTime);
        timerText_ = platform::math::PadNumber(EndTime - currentTime, 1);
        if (Timer) Timer->SetText(timerText_);
        if (currentTime >= EndTime || IsWatchVideo) break;
        // The mission ended another way (a mission timer, an escape): the offer goes, nothing fails.
        if (GameSession::Current().gameEnd) {
            gameObject().SetActive(false);
            co_return;
        }
        co_await platform::WaitFrame();
    }
    if (!IsWatchVideo) GameSession::Current().missionFailed.Raise();
    gameObject().SetActive(false);
}

void GoingToDie::OnWatchVideoClick() {
    AdsManager* ads = AdsManager::Instance();
    // Not loaded: nothing is shown and nothing reported, so nothing is listened for.
    if (!ads || !ads->HasRewardedVideo()) return;
    AdsManager::OnRewardedVideoCallBack().Add(this, &GoingToDie::OnRewardedVideo);
    listening_ = true;
    ads->ShowRewardedVideo(RewardType::InventoryItem, kVideoRewardAmount);
    AdsManager::CustomEvent("Revive_Video_Click");
}

void GoingToDie::OnRewardedVideo(RewardVideoResults result, RewardType type, int) {
    AdsManager::OnRewardedVideoCallBack().Remove(this, &GoingToDie::OnRewardedVideo);
    listening_ = false;
    if (result != RewardVideoResults::Completed || type != RewardType::InventoryItem) return;
    // A video that ends after the offer did (time out, mission over) revives no one.
    if (!gameObject().activeInHierarchy() || IsWatchVideo) return;
    IsWatchVideo = true;
    ++revives_;
    GameSession::Current().revive.Raise();
    AdsManager::CustomEvent("Revive_Video_Completed");
}

}  // namespace Orvane
