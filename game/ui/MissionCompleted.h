#pragma once
// The success screen. When it becomes active it records the win (the next mission unlocks), pays
// the mission's reward at once (cash + bonus, experience; the bonus is (cash + experience) / mission
// number) so that nothing won is lost if the game closes while the figures count up, and then shows
// them one after another before freezing the game. A rewarded video doubles the cash: each
// completed video pays the mission's cash again. Home, replay and next close the screen and load.
#include "game/services/AdsManager.h"
#include "game/ui/ResultScreen.h"

namespace platform {
class World;
}

namespace Orvane::GamePlay {

class MissionCompleted : public ResultScreen {
public:
    MissionCompleted();

    // (Cash + Xp) / No in whole numbers; 0 for a mission number of 0 or less.
    static int Bonus(const MissionRecord& mission);
    // Records the selected mission as won and pays its reward, once per world (the first call of a
    // gameplay scene pays, later ones do nothing). True when this call paid.
    static bool PayReward(platform::World& world);
    // Whether this world's reward has been paid.
    static bool RewardPaid(platform::World& world);

    void OnDoubleRewardClick();
    void OnNextButtonClick();
    // The mission the next button starts; 0 when there is none (the campaign's last, or locked).
    int NextMission() const;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::GameObject> doubleReward;
    platform::Ref<platform::GameObject> nextButton;
    platform::Ref<platform::GameObject> stars;  // an animation no step drives
    int sniperMissionCount = 10;                // missions of the sniper campaign

    int doubleRewardsPaid() const { return doubleRewardsPaid_; }
    bool detailDone() const { return detailDone_; }

private:
    platform::Routine SetDetail();
    void OnRewardedVideo(RewardVideoResults result, RewardType type, int amount);

    int cashTarget_ = 0;  // what the cash count-up ends on: doubled once a video paid
    int doubleRewardsPaid_ = 0;
    bool detailDone_ = false;
    bool listening_ = false;  // subscribed to the advert manager's video result
};

}  // namespace Orvane::GamePlay
