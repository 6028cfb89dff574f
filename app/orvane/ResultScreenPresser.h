#pragma once
// Plays a run of missions on one profile (`--missions A-B`): hosted beside the headless bot, it
// watches each mission end as a player sees it (the result screen), writes the mission's line and
// the bot's, and after a win presses the success screen's "next" button the way a player does, with
// a click at the button's place on the screen (or Submit when the click would land elsewhere and the
// button has the focus). The next mission loads through the loading screen and a fresh bot plays it.
// A lost mission ends the run: replaying it would only show the same bot losing again, and the run
// is meant to say whether the missions are won one after another.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIInputSource.h"

namespace platform {
class GameObject;
}
namespace Orvane {
class GameController;
}

class ResultScreenPresser : public platform::Component {
public:
    struct Played {
        int mission = 0;
        bool won = false;
        double seconds = 0;  // game time from the mission's start to its result
        int kills = 0;
    };

    // The run: missions `first`..`last` of `campaign` ("assault" or "sniper"). `playerInput` is the
    // window's pointer and keys, still routed while the presser clicks (null when headless).
    void Setup(std::string campaign, int first, int last, platform::UIInputSource* playerInput);

    void Update() override;
    void OnDestroy() override;

    // The run is over: every mission won, one lost, or the next one could not be started.
    bool Done() const { return done_; }
    bool AllWon() const;
    const std::vector<Played>& played() const { return played_; }
    // "run of assault missions 1-3: 3 won of 3 (cash 2733, unlocked 4)".
    std::string SummaryLine() const;

private:
    // Drains the player's source, then the presser's own clicks.
    struct Pointer : platform::UIInputSource {
        platform::UIInputSource* player = nullptr;
        platform::ScriptedUIInput own;
        void Drain(std::vector<platform::UIInputEvent>& out) override;
    };

    void Begin(Orvane::GameController& controller);
    void Report(bool won);
    void PressNext();
    // Counts the real time the button has not been pressable, or the next mission has not loaded
    // since it was pressed; ends the run after a player's patience.
    void WaitForButton();

    std::string campaign_;
    int first_ = 1, last_ = 1;
    Pointer pointer_;
    platform::Ref<Orvane::GameController> controller_;  // the gameplay scene being played
    int mission_ = 0;                                   // its number within the campaign
    double startTime_ = 0;
    bool reported_ = false;  // this mission's result is written
    bool pressed_ = false;   // "next" was pressed for it
    float waited_ = 0;       // unscaled seconds since the result, waiting for the button
    bool done_ = false;
    std::vector<Played> played_;
};
