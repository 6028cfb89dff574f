#pragma once
// A mission list of the menu, one for each campaign (`campaign`): a horizontal row of mission buttons
// made from the campaign's records (data/missions.json), scrolled on opening to the newest unlocked
// mission, which takes the focus; a detail panel shows the focused mission (name, briefing, rewards,
// enemies, time and featured gun). Choosing an unlocked mission starts it through the main menu.
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "game/common/MissionRecord.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Fields;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace platform

class MissionDetail;

namespace Orvane {

class MissionSelection : public platform::Component {
public:
    // The list screen shown last, or null.
    static MissionSelection* Instance();

    // The normalised scroll position that shows the newest of `unlocked` missions: 0.055 a mission,
    // clamped to the scroll range (twenty unlocked would otherwise ask for 1.045).
    static float ScrollTarget(int unlocked);
    // The unlocked count of a campaign (1 with no game state).
    static int UnlockedCount(Enum::GameType campaign);

    void Describe(platform::Fields& f) override;
    void OnEnable() override;
    void OnDestroy() override;

    // The list's play button: starts the mission the panel shows when it is unlocked, else the one
    // already selected.
    void OnMissionClick();
    // Starts loading the gameplay scene through the main menu.
    void LoadGamePlay();
    void HideDailogBox();
    // Fills the detail panel with a mission.
    void ShowDetail(const MissionRecord& mission, bool unlocked);
    // Scrolls just enough to show a button whole (the focused one).
    void ScrollIntoView(platform::GameObject& button);
    // Makes the buttons from the campaign's records when the list has none yet.
    void BuildButtons();

    const std::vector<platform::Ref<MissionDetail>>& buttons() const { return buttons_; }
    const MissionRecord& shownMission() const { return shown_; }
    int loadRequests() const { return loadRequests_; }

    Enum::GameType campaign = Enum::GameType::Assualt;
    platform::Ref<platform::ScrollRect> scrollBar;
    std::string buttonTemplate = "ui/menu/MissionButton";  // one mission button
    platform::Ref<platform::GameObject> parentDailog;      // the detail panel
    platform::Ref<platform::Text> titleText, detailText, missionNoText, cashText, xpText, enemyText, gunText,
        timeText;
    platform::Ref<platform::Image> gunIcon;
    platform::Ref<platform::GameObject> playButton, lockButton, closeButton;

private:
    std::vector<platform::Ref<MissionDetail>> buttons_;
    MissionRecord shown_;
    bool shownUnlocked_ = false;
    int loadRequests_ = 0;
};

}  // namespace Orvane
