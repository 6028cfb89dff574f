#pragma once
// What the mission result screens share: the figures they count up, the mission's and the played
// time, the step-by-step reveal of their parts and the buttons that close them (home, replay). Each
// screen does its work when it becomes active; a hidden screen's routines end with it.
#include <string>
#include <vector>

#include "game/common/MissionRecord.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Text;
}

namespace Orvane::GamePlay {

// One part of a screen that appears `timeDelay` seconds after the one before it.
struct AnimatedObject {
    std::string name;  // for people reading the scene only
    platform::Ref<platform::GameObject> Obj;
    float timeDelay = 0.2f;  // seconds
    void Describe(platform::Fields& f);
};

// The panel buttons' shared steps. Closing: time scale back to 1, the click, `panel`'s object hidden.
void ClosePanel(platform::Component& panel);
// Loads a scene through the advert manager's loading screen, or through the game's own loading
// screen (under the panel's UI root) when there is no advert manager or it could not.
void LoadSceneFrom(platform::Component& panel, const std::string& name);

class ResultScreen : public platform::Component {
public:
    // "mm:ss" of a number of seconds; whole hours are dropped, a negative time shows as 00:00.
    static std::string TimeText(double seconds);

    // Every button closes the panel first: time scale back to 1, the click, the panel hidden.
    void ClosePanel();
    void OnHomeButtonClick();
    void OnReplayButtonClick();

    void Describe(platform::Fields& f) override;

    platform::Ref<platform::GameObject> homeButton;
    platform::Ref<platform::GameObject> replayButton;
    platform::Ref<platform::Text> totalEnemies;
    platform::Ref<platform::Text> xp;
    platform::Ref<platform::Text> cash;
    platform::Ref<platform::Text> bonusCash;
    platform::Ref<platform::Text> time;
    platform::Ref<platform::Text> completionTime;
    std::vector<AnimatedObject> animatedList;

    MissionRecord currentMission;
    float minNumber = 0;
    float maxNumber = 10;

    // What the texts show (also when a text is missing).
    const std::string& totalEnemiesText() const { return totalEnemiesText_; }
    const std::string& xpText() const { return xpText_; }
    const std::string& cashText() const { return cashText_; }
    const std::string& bonusCashText() const { return bonusCashText_; }
    const std::string& timeText() const { return timeText_; }
    const std::string& completionTimeText() const { return completionTimeText_; }

protected:
    // Counts `text` from 0 up to `target` at the screen's rate per second of game time, a step a frame.
    platform::Routine CountUp(platform::Ref<platform::Text> text, std::string* shown, float target);
    // One frame of the count-up; true once the target is shown.
    bool ShowNumber();
    platform::Routine ObjectAnimation();
    void WriteTimes();
    void SetText(const platform::Ref<platform::Text>& text, std::string& shown, const std::string& value);
    // Takes the selected mission of the game data (the default record without game state).
    void TakeMission();
    // Selects the screen's first button, so keyboard and pad players can act at once.
    void FocusFirst(const platform::Ref<platform::GameObject>& button);

    float rate_ = 1000;  // figures per second
    platform::Ref<platform::Text> showText;
    std::string* showString_ = nullptr;
    std::string totalEnemiesText_;
    std::string xpText_;
    std::string cashText_;
    std::string bonusCashText_;
    std::string timeText_;
    std::string completionTimeText_;
};

}  // namespace Orvane::GamePlay
