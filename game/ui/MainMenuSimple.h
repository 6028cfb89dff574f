#pragma once
// The first main menu: the game title, a campaign choice (Assault / Sniper), a mission number
// between 1 and the campaign's unlocked count, and a Play button that writes the campaign and the
// mission record into the shared game data and loads "Gameplay" through the loading panel, the
// path the full menu takes too.
#include <string>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane {

class Loading;

class MainMenuSimple : public platform::Component {
public:
    void Start() override;
    void Describe(platform::Fields& f) override;

    void ChooseAssault();
    void ChooseSniper();
    void NextMission();
    void PreviousMission();
    void Play();

    // The highest mission the campaign lets the player pick (unlocked, at most the campaign's count).
    int MaxMission() const;
    Enum::GameType campaign() const { return campaign_; }
    int mission() const { return mission_; }
    const std::string& missionLabel() const { return missionLabel_; }
    const std::string& cashLabel() const { return cashLabel_; }
    const std::string& unlockedLabel() const { return unlockedLabel_; }

    platform::Ref<platform::GameObject> assaultButton;
    platform::Ref<platform::GameObject> sniperButton;
    platform::Ref<platform::GameObject> previousButton;
    platform::Ref<platform::GameObject> nextButton;
    platform::Ref<platform::GameObject> playButton;
    platform::Ref<platform::Text> missionText;   // "Mission 3 / 7"
    platform::Ref<platform::Image> assaultMark;  // tinted with the accent while chosen
    platform::Ref<platform::Image> sniperMark;
    platform::Ref<platform::GameObject> loadingPanel;  // shown while "Gameplay" loads
    platform::Ref<Loading> loading;
    platform::Ref<platform::Text> cashText;      // "Cash 1200": the balance the missions pay into
    platform::Ref<platform::Text> unlockedText;  // "Unlocked 2 / 20" of the chosen campaign
    int sniperMissionCount = 10;                 // missions of the sniper campaign, >= 1

private:
    void SetCampaign(Enum::GameType type);
    void Refresh();
    void Click();

    Enum::GameType campaign_ = Enum::GameType::Assualt;
    int mission_ = 1;
    std::string missionLabel_;
    std::string cashLabel_;
    std::string unlockedLabel_;
    bool loadingStarted_ = false;
};

}  // namespace Orvane
