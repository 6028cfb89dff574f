#pragma once
// The revive offer shown when the commando falls: a ten-second countdown of game time during which
// a completed rewarded video brings the commando back (the gameplay controller calls Health.Respawn)
// and the mission goes on; when the time runs out the mission is failed. The countdown is on game
// time, so it stands still while the game is paused and while a video shows. Opening it calms the
// enemies. It never stays open once the mission has ended.
#include <string>

#include "game/services/AdsManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Text;
}

namespace Orvane {

class GoingToDie : public platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Describe(platform::Fields& f) override;

    void OnWatchVideoClick();

    platform::Ref<platform::Text> Timer;
    platform::Ref<platform::GameObject> watchVideo;
    float EndTime = 10;     // seconds of game time the offer stands
    double tempTime = 0;    // game clock when the countdown began
    float currentTime = 0;  // seconds elapsed
    bool IsWatchVideo = false;

    int timesOpened() const { return timesOpened_; }
    int revives() const { return revives_; }
    const std::string& timerText() const { return timerText_; }

private:
    platform::Routine Counter();
    void OnRewardedVideo(RewardVideoResults result, RewardType type, int amount);

    int timesOpened_ = 0;
    bool listening_ = false;  // subscribed to the advert manager's video result
    int revives_ = 0;
    std::string timerText_;
};

}  // namespace Orvane
