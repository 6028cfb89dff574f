#pragma once
// The failure screen: when it becomes active it counts the mission's enemies up, shows the mission's
// and the played time, and freezes the game 10 s later. Nothing is paid. Home and replay close it
// and load.
#include "game/ui/ResultScreen.h"

namespace Orvane::GamePlay {

class MissionFailed : public ResultScreen {
public:
    MissionFailed();

    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    bool detailDone() const { return detailDone_; }

private:
    platform::Routine SetDetail();
    bool detailDone_ = false;
};

}  // namespace Orvane::GamePlay
