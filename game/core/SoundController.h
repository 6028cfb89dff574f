#pragma once
// Placeholder until the sound controller is built: records and logs the music and sounds asked for,
// so the gameplay flow can be followed without audio.
#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"

namespace Orvane {

class SoundController : public platform::Component {
public:
    enum class SoundType {
        MainMenu = 0,
        GamePlay = 1,
        PoliceAlert = 2,
        Click = 3,
        RocketFire = 4,
        ItemPick = 5,
        PoliceTalk = 6,
        MissionFailed = 7,
        MissionSuccess = 8,
        Coins = 9,
        PopUp = 10,
    };

    static SoundController* Instance();

    void PlayMusic(SoundType type);
    void PlaySound(SoundType type);

    SoundType currentMusic() const { return currentMusic_; }
    int musicRequests() const { return musicRequests_; }

private:
    SoundType currentMusic_ = SoundType::MainMenu;
    int musicRequests_ = 0;
};

}  // namespace Orvane

ORVANE_ENUM_NAMES(Orvane::SoundController::SoundType, "SoundController.SoundType",
                  {{"MainMenu", 0}, {"GamePlay", 1}, {"PoliceAlert", 2}, {"Click", 3}, {"RocketFire", 4},
                   {"ItemPick", 5}, {"PoliceTalk", 6}, {"MissionFailed", 7}, {"MissionSuccess", 8}, {"Coins", 9},
                   {"PopUp", 10}});
